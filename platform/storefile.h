#pragma once
// Opening a file of the program's own (a store: the settings, the registry, a history, the
// film categories; the update status) for reading, never in a way that can wait. What
// stands at such a path is not always a file: a FIFO would hold the open until a writer
// came, a device may answer forever. Anything but a regular file counts as unreadable,
// as a folder does, and is kept aside by the next save like any damaged store.
#include <QFile>
#include <QString>

namespace platform {

enum class StoreOpening {
    Missing,    // nothing there, or a link that leads nowhere
    Opened,     // `file` is open on the regular file at its path
    Unreadable, // something is there that cannot be read: `error` says why
};

// Opens `file` (its fileName()) for reading with `mode`: the path is looked at first, and
// only a regular file is opened, without waiting (a FIFO or device put there meanwhile is
// let go at once). Opened, `file` has no name any more (Qt names no file it opens by its
// descriptor).
StoreOpening openStore(QFile& file, QIODevice::OpenMode mode, QString* error = nullptr);

} // namespace platform
