#include "platform/settingsfile.h"

#include "platform/atomicfile.h"
#include "platform/mainthread.h"
#include "platform/ownthreads.h"
#include "platform/storedtext.h"
#include "platform/storefile.h"
#include "platform/userfolders.h"
#include "platform/writefailure.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMetaObject>
#include <QMutex>
#include <QVector>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <mutex>
#include <vector>

#include <sys/stat.h>

namespace platform {

using settingsformat::Map;
using settingsformat::Value;

namespace {

// What tells one state of the file on disk from another.
struct Stamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const Stamp& other) const {
        return exists == other.exists && device == other.device && inode == other.inode &&
               size == other.size && modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
    bool operator!=(const Stamp& other) const { return !(*this == other); }
};

Stamp stampOf(const QString& path) {
    Stamp stamp;
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modified = info.st_mtim;
    stamp.changed = info.st_ctim;
    return stamp;
}

// The file as it reads now.
struct Reading {
    settingsformat::Parsed parsed;
    // A file this user is kept out of (root's, or behind a folder of root's, left by a
    // start under sudo that kept the environment): not damaged, only not this user's to
    // read or to replace.
    bool foreign = false;
};

// One that is there but cannot be read counts as damaged, so that nothing replaces it before
// it is kept aside, unless it is another user's. So does one with a byte that is not UTF-8,
// which QSettings never writes: the value it stands in reads otherwise than it was.
// A file that cannot be looked at at all is read all the same: a folder on the way may keep
// it out of sight.
Reading readFile(const QString& path) {
    Reading reading;
    QByteArray bytes;
    switch (readStore(path, storebound::kKeyStore, &bytes)) {
    case StoreOpening::Missing:
        return reading;
    case StoreOpening::Foreign:
        reading.foreign = true;
        return reading;
    case StoreOpening::Unreadable:
        reading.parsed.damaged = true;
        return reading;
    case StoreOpening::Opened:
        break;
    }
    reading.parsed = settingsformat::parse(bytes);
    if (firstBadUtf8(bytes) >= 0)
        reading.parsed.damaged = true;
    return reading;
}

// Whether the text reads back as the values it was made of. Keys are compared without
// regard to case, like the store compares them: a section named "general" is written
// "[%General]", as QSettings writes it.
bool readsBackAs(const QByteArray& text, const Map& values) {
    const auto folded = [](const Map& map) {
        QMap<QString, Value> result;
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            result.insert(it.key().toLower(), it.value());
        return result;
    };
    return folded(settingsformat::parse(text).values) == folded(values);
}

struct Change {
    quint64 serial = 0;
    QString key;
    bool remove = false;
    Value value;
};

void apply(Map& values, const Change& change) {
    const auto found = settingsformat::findKey(values, change.key);
    const QString kept = change.remove || found == values.cend() ? QString() : found.key();
    for (auto it = values.begin(); it != values.end();) {
        if (it.key() != kept && it.key().compare(change.key, Qt::CaseInsensitive) == 0)
            it = values.erase(it);
        else
            ++it;
    }
    if (!change.remove)
        values.insert(kept.isEmpty() ? change.key : kept, change.value);
}

Map withChanges(Map values, const std::vector<Change>& changes) {
    for (const Change& change : changes)
        apply(values, change);
    return values;
}

// Where the folder that could not be made (`code`) was to be made: the nearest folder above
// it that is there, but where something on the way is missing or no folder.
QString whereMade(const QString& folder, int code) {
    QString at = folder;
    if (code == ENOENT || code == ENOTDIR)
        return at;
    while (!QFileInfo(at).isDir() && QFileInfo(at).path() != at)
        at = QFileInfo(at).path();
    return at;
}

} // namespace

struct Waiter {
    quint64 serial = 0;
    bool guarded = false;
    QPointer<QObject> context; // read on the main thread only
    SettingsFile::Done done;
};

struct SettingsFile::Data {
    QString path;
    std::mutex io;    // one write at a time, on the writer thread or a caller's
    std::mutex mutex; // what follows; never held across disk work
    bool loaded = false;
    Stamp stamp; // the file when `base` was taken from it
    quint64 generation = 0;
    Map base; // the file as last read or written
    bool damaged = false;
    bool damageUntold = false; // a read found the file damaged, and nobody was told yet
    // Found kept out of (another user's, or behind a folder this user may not search): for
    // the rest of the run nothing of it is read and no write replaces it, whether or not it
    // is given back meanwhile. What this run holds of the settings was never read from it.
    bool foreign = false;
    // Changes not yet on disk, in the order made. Not an implicitly shared container: the
    // writer reads its own copy while this one grows.
    std::vector<Change> pending;
    // Base with the changes on top. Copies of it are read on any thread; it is never
    // changed in place, only replaced, so that no reader's copy is written under it.
    Map view;
    quint64 lastSerial = 0;
    QVector<std::shared_ptr<Waiter>> waiters;

    void install(const Map& values, const Stamp& now, bool isDamaged) {
        base = values;
        stamp = now;
        damaged = isDamaged;
        damageUntold = damageUntold || isDamaged;
        foreign = false;
        loaded = true;
        ++generation;
        view = withChanges(base, pending);
    }
    void install(const Reading& reading, const Stamp& now) {
        install(reading.parsed.values, now, reading.parsed.damaged);
        foreign = reading.foreign;
    }
    void applyLast() {
        Map next = view; // copied, not changed where a reader's copy may share it
        apply(next, pending.back());
        view = next;
    }
};

namespace {

// Takes the waiter over (the caller's pointer is left empty).
void deliver(std::shared_ptr<Waiter>& waiter, bool saved, const QString& error) {
    platform::runOnMainThread([waiter = std::move(waiter), saved, error] {
        if (!waiter->guarded || waiter->context)
            waiter->done(saved, error);
    });
}

} // namespace

// The thread that writes for every settings file of the process: started by a request while
// none runs, it ends once nothing is left to write (the end of the program waits for it,
// platform::startOwnThread). Kept on the heap and never freed: a request may come while the
// process ends.
class SettingsWriter {
public:
    static SettingsWriter& instance() {
        static SettingsWriter* const writer = new SettingsWriter;
        return *writer;
    }

    void request(SettingsFile* file) {
        bool start = false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (std::find(queue.begin(), queue.end(), file) == queue.end())
                queue.push_back(file);
            start = !started;
            started = true;
        }
        if (start)
            startOwnThread([this] { run(); });
    }

private:
    void run() {
        std::unique_lock<std::mutex> lock(mutex);
        while (!queue.empty()) {
            SettingsFile* file = queue.front();
            queue.pop_front();
            lock.unlock();
            QString error;
            if (!file->writeNow(&error))
                warnOnMainThread(
                    QStringLiteral("settings: %1 was not written: %2").arg(file->path(), error));
            lock.lock();
        }
        started = false; // the next request starts another thread
    }

    std::mutex mutex;
    std::deque<SettingsFile*> queue;
    bool started = false;
};

SettingsFile& SettingsFile::of(const QString& path) {
    static QMutex mutex;
    // Never freed: the writer thread may use a file while the process ends.
    static auto* const files = new QHash<QString, SettingsFile*>;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QMutexLocker lock(&mutex);
    SettingsFile*& file = (*files)[absolute];
    if (!file)
        file = new SettingsFile(absolute);
    return *file;
}

SettingsFile::SettingsFile(const QString& path) : d(std::make_unique<Data>()) {
    d->path = path;
}

SettingsFile::~SettingsFile() = default;

QString SettingsFile::path() const {
    return d->path;
}

void SettingsFile::refresh() {
    const Stamp now = stampOf(d->path);
    quint64 generation = 0;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        if (d->loaded && (d->stamp == now || d->foreign))
            return;
        generation = d->generation;
    }
    // Read with no lock held: a writer or another reader never waits for this disk work.
    const Reading reading = readFile(d->path);
    std::lock_guard<std::mutex> lock(d->mutex);
    if (d->generation == generation) // else someone put a newer state in meanwhile
        d->install(reading, now);
}

Map SettingsFile::values() {
    refresh();
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->view;
}

void SettingsFile::set(const QString& key, const Value& value) {
    std::lock_guard<std::mutex> lock(d->mutex);
    d->pending.push_back(Change{++d->lastSerial, key, false, value});
    d->applyLast();
}

void SettingsFile::remove(const QString& key) {
    std::lock_guard<std::mutex> lock(d->mutex);
    d->pending.push_back(Change{++d->lastSerial, key, true, Value()});
    d->applyLast();
}

bool SettingsFile::takeForeignNotice(ForeignStore* found) {
    refresh();
    return platform::takeForeignNotice(d->path, found);
}

bool SettingsFile::takeDamageNotice() {
    refresh();
    std::lock_guard<std::mutex> lock(d->mutex);
    const bool untold = d->damageUntold;
    d->damageUntold = false;
    return untold;
}

void SettingsFile::requestWrite() {
    SettingsWriter::instance().request(this);
}

void SettingsFile::whenWritten(QObject* context, Done done) {
    auto waiter = std::make_shared<Waiter>();
    waiter->guarded = context != nullptr;
    waiter->context = context;
    waiter->done = std::move(done);
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        if (!d->pending.empty()) {
            waiter->serial = d->lastSerial;
            d->waiters.append(waiter);
            waiter.reset();
        }
    }
    if (waiter)
        deliver(waiter, true, QString()); // nothing waits to be written
    else
        requestWrite();
}

bool SettingsFile::writeNow(QString* error) {
    std::lock_guard<std::mutex> io(d->io);
    std::vector<Change> changes;
    Map known;
    Stamp knownStamp;
    bool loaded = false;
    bool damaged = false;
    bool foreign = false;
    quint64 generation = 0;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        // A damaged file is written again, with what could be read of it, even with no
        // change to make: the next start then reads a sound file.
        if (d->pending.empty() && !(d->loaded && d->damaged))
            return true;
        changes = d->pending;
        known = d->base;
        knownStamp = d->stamp;
        loaded = d->loaded;
        damaged = d->damaged;
        foreign = d->foreign;
        generation = d->generation;
    }
    const quint64 upTo = changes.empty() ? 0 : changes.back().serial; // this thread's own

    QString why;
    const QString folder = QFileInfo(d->path).absolutePath();
    // A folder that cannot be made (a disk without a free inode) is the reason to tell, not
    // what its absence then does to the file.
    int folderError = 0;
    const bool folderThere = makePrivateFolders(folder, &folderError);
    FolderLock folderLock(folder);
    // Held around the reading and the replacing, so that another copy's changes are read
    // first. A peer that keeps the folder past a short wait (one stopped in the middle of
    // a save) does not keep the settings from the disk: they are read and replaced all the
    // same, each replace whole, as on a file system without locks.
    folderLock.lockForSave();
    // Another program may have changed the file since: its values are kept.
    const Stamp now = stampOf(d->path);
    const bool reread = !foreign && (!loaded || now != knownStamp);
    Reading reading;
    if (reread) {
        reading = readFile(d->path);
        known = reading.parsed.values;
        damaged = reading.parsed.damaged;
        foreign = reading.foreign;
    }
    const Map target = withChanges(known, changes);
    const QByteArray bytes = settingsformat::text(target);
    ReplaceOptions options;
    options.keepOriginal = damaged;
    bool written = false;
    if (foreign) {
        // Kept as it stands, for the rest of the run. What keeps the user out is told as it
        // stands now (given back meanwhile, or not), with what to do about it.
        why = foreignRefusal(d->path, ReadAgain::AtStart);
    } else if (changes.empty() && !damaged) {
        written = true; // sound again (another program wrote it): nothing to mend
    } else if (!readsBackAs(bytes, target)) {
        why = QStringLiteral("a value cannot be stored"); // never, as long as the format holds
    } else if (!folderThere) {
        why = writeFailureText(folderError, whereMade(folder, folderError));
    } else {
        written = replaceFile(d->path, bytes, options, &why) == ReplaceResult::Replaced;
    }
    const Stamp after = written ? stampOf(d->path) : Stamp();

    std::vector<std::shared_ptr<Waiter>> told;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        if (written) {
            d->pending.erase(std::remove_if(d->pending.begin(), d->pending.end(),
                                            [upTo](const Change& c) { return c.serial <= upTo; }),
                             d->pending.end());
            d->install(target, after, false);
            // Damage found only now, and mended at once, is still to be told.
            d->damageUntold = d->damageUntold || (reread && damaged);
        } else if (reread && d->generation == generation) {
            d->install(reading, now);
        }
        for (auto it = d->waiters.begin(); it != d->waiters.end();) {
            if ((*it)->serial <= upTo) {
                told.push_back(std::move(*it));
                it = d->waiters.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& waiter : told)
        deliver(waiter, written, why);
    if (!written && error)
        *error = why;
    return written;
}

} // namespace platform
