#pragma once
// Why nothing could be written in a folder, as a box tells it: in the user's language,
// never the C library's English (which would stand inside a Vietnamese or Japanese box),
// naming the folder, with what mends it where the user can. Shared by the saves of the
// program's files and by the start that could make no lock file.
#include <QString>

namespace platform {

struct WriteFailure {
    QString reason; // one sentence, naming the folder
    QString mend;   // one sentence: what the user can do about it
};

// Why a write in `folder` failed with `code` (an errno): a full disk, a quota, a read-only
// disk, a folder the user may not write in, one that is not there, a disk error, no
// descriptor left; anything else by the system's name for it (EFBIG, say), never its
// English words.
WriteFailure writeFailure(int code, const QString& folder);

// The reason and the mend, as one text.
QString writeFailureText(int code, const QString& folder);

// Two sentences of a box, one after the other, as the user's language sets them.
QString sentences(const QString& first, const QString& second);

} // namespace platform
