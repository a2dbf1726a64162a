#pragma once
// Reading a file of the program's own (a store: the settings, the registry, a history, the
// film categories; the update status), never in a way that can wait. What stands at such a
// path is not always a file: a FIFO would hold the open until a writer came, a device may
// answer forever. Anything but a regular file counts as unreadable, as a folder does, and
// is kept aside by the next save like any damaged store.
#include <QByteArray>
#include <QString>

namespace platform {

enum class StoreOpening {
    Missing,    // nothing there, or a link that leads nowhere
    Opened,     // the regular file at the path was read whole
    Unreadable, // something is there that cannot be read: `error` says why
};

// Reads the whole store at `path` into `bytes`: the path is looked at first, and only a
// regular file is opened, without waiting (a FIFO or device put there meanwhile is let go
// at once). The descriptor is the reader's own, opened and closed here.
StoreOpening readStore(const QString& path, QByteArray* bytes, QString* error = nullptr);

} // namespace platform
