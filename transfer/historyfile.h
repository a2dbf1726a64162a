#pragma once
// What the download and upload history files share: their XML text, built in one pass
// the way QXmlStreamWriter writes it (but for a carriage return in text), and the atomic
// save that refuses to fill the disk.
#include "platform/atomicfile.h"
#include "platform/storedtext.h"
#include "platform/storefile.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QList>
#include <QMutex>
#include <QString>
#include <QVector>
#include <QWaitCondition>
#include <QXmlStreamReader>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace historyfile {

// A document may take this much more than the free space reported for its volume.
constexpr qint64 kFreeSpaceSlack = 10240;

enum class SaveResult {
    Saved,
    NoRoom,
    WriteFailed,
    Foreign, // the file was read as another user's, and stays as it stands
};

// Appends text escaped as QXmlStreamWriter escapes it (markup characters, and in attribute
// values tab, line feed and carriage return, as references), and a carriage return in
// text as a reference too, which that writer leaves raw. Characters XML 1.0 has no
// form for are left out, as that writer leaves them out; an unpaired surrogate, which
// would break its output, becomes U+FFFD.
void appendEscaped(QString& out, const QString& text, bool attribute);
// ` name="value"`, the value escaped.
void appendAttribute(QString& out, const char* name, const QString& value);

// What the file will hold of the jobs, in list order: every unfinished job and the first
// `maxFinished` finished ones, each as the job's own copy of what the file keeps
// (`Job::kept()`, taken under the job's lock once), whose `finished` member says which it
// was. Cheap and on the jobs' own thread; the document is then built from the copies
// anywhere.
// `of`, when given, receives the job of each entry.
template <class Job>
QVector<typename Job::Kept> snapshot(const QList<Job*>& jobs, int maxFinished,
                                     QVector<const Job*>* of = nullptr) {
    QVector<typename Job::Kept> entries;
    entries.reserve(jobs.size());
    int finishedCount = 0;
    for (const Job* job : jobs) {
        typename Job::Kept entry = job->kept();
        if (entry.finished && finishedCount++ >= maxFinished)
            continue;
        entries.append(std::move(entry));
        if (of)
            of->append(job);
    }
    return entries;
}

// The whole document: the declaration, the root element with its "created" and "user"
// attributes, and one entry per snapshot entry; byte for byte what QXmlStreamWriter writes
// with auto-formatting. `writeEntry(out, entry)` appends one entry, starting with its line
// break and indent.
template <class Entry, class WriteEntry>
QByteArray document(const char* root, const QVector<Entry>& entries, const QString& user,
                    const QDateTime& created, WriteEntry writeEntry) {
    QString out;
    out.reserve(256 + 400 * entries.size());
    out += QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<");
    out += QLatin1String(root);
    appendAttribute(out, "created", created.toString(Qt::ISODate));
    appendAttribute(out, "user", user);
    if (entries.isEmpty()) {
        out += QLatin1String("/>\n");
        return out.toUtf8();
    }
    out += QLatin1Char('>');
    for (const Entry& entry : entries)
        writeEntry(out, entry);
    out += QLatin1String("\n</");
    out += QLatin1String(root);
    out += QLatin1String(">\n");
    return out.toUtf8();
}

// One write of a history file, from the moment it is asked for until it has run or was
// dropped for a newer one. The writes of one file keep the order in which they were asked
// for, whichever tab asks: each waits, on its writer thread, for the earlier ones. Until
// the newest has run, a reader of the file gets its document instead of the file, so that
// the tab of the next login reads what the last one handed over, without waiting for it.
class PendingWrite;
// The document of the newest write of `path` not run yet, built now (on the caller's
// thread, from the write's own copies); false when none waits.
bool pendingDocument(const QString& path, QByteArray* document);

class PendingWrite {
public:
    // `list`: the writes of one list that each write it as it stands when they run
    // (KeptList) need not wait for each other, only for the writes of others.
    PendingWrite(const QString& path, std::function<QByteArray()> build,
                 const void* list = nullptr);
    ~PendingWrite();
    PendingWrite(const PendingWrite&) = delete;
    PendingWrite& operator=(const PendingWrite&) = delete;

    // Returns once every earlier write of the file (but its own list's) has run or was
    // dropped.
    void waitForEarlier() const;
    QByteArray document() const { return m_build(); }

private:
    friend bool pendingDocument(const QString& path, QByteArray* document);

    QString m_path;
    std::function<QByteArray()> m_build;
    const void* m_list;
};

// Waits up to `timeoutMs` for every history write asked for so far, of any file, to end.
// False when some did not end in time. For the end of the program.
bool waitForWrites(int timeoutMs);

// On a job's thread: hands `ask` the call that a write of the list makes once it has ended
// (KeptList::change), and waits on `wake` under `mutex` until it came, or until `stopped`
// (read under `mutex`: a stopper sets it, then wakes `wake` under `mutex`). False when the
// job was stopped first. The write may end after the job is gone: its call wakes the job only
// while the job waits for it.
bool waitForWrite(const std::function<void(std::function<void()> written)>& ask, QMutex& mutex,
                  QWaitCondition& wake, const std::atomic<bool>& stopped);

// The save of `jobs` into `path` as History writes its file: the entries are copied now,
// on the jobs' thread; the returned task builds the document and commits it, anywhere,
// after every earlier write of the file, and gives the SaveResult as a number. Empty when
// there is no path.
// A list the last read found another user's (this login was kept out of it) is not
// written: its save is refused (Foreign) and pends for no reader, whatever a later read
// finds, so that the next login, given the file back or not, reads the file and not what
// this login could not keep.
template <class History, class Job>
std::function<int()> saveTask(const QString& path, const QList<Job*>& jobs, const QString& user) {
    if (path.isEmpty())
        return {};
    if (platform::foundForeign(path))
        return [] { return int(SaveResult::Foreign); };
    const auto entries = History::snapshot(jobs);
    const QDateTime created = QDateTime::currentDateTime();
    const auto pending = std::make_shared<PendingWrite>(
        path, [entries, user, created] { return History::document(entries, user, created); });
    return [path, pending] {
        pending->waitForEarlier();
        return int(History::write(path, pending->document()));
    };
}

// A history file's list as last copied for it, which a job may change from its own thread
// and have written at once, without the list's owner copying the whole list again: what a
// job needs on disk before it goes on (an upload's new location) gets there without the
// owner's thread. Every write of the list writes it as it stands when the write runs, so a
// write that waited writes no older list than one that ran before it; a copy that was taken
// while a job changed its entry has the change made in it too. Copies are taken on one
// thread, the owner's; changes come from any.
template <class History, class Job> class KeptList {
public:
    using Entry = typename History::Entry;
    using Change = std::function<void(Entry&)>;
    // A write's result (a SaveResult), or kGone when the job left the list first.
    using Written = std::function<void(int result)>;
    static constexpr int kGone = -1;

    KeptList() : state(std::make_shared<State>()) {}

    // On the owner's thread: the jobs' entries, in list order (as History::snapshot keeps
    // them), become the list; returns its write. Empty when there is no path.
    std::function<int()> copy(const QString& path, const QList<Job*>& jobs, const QString& user) {
        quint64 before = 0;
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            before = state->made;
        }
        QVector<const Job*> of;
        QVector<Entry> entries = snapshot(jobs, History::kMaxFinished, &of);
        std::vector<Written> gone;
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->path = path;
            state->user = user;
            state->jobs = std::move(of);
            state->entries = std::move(entries);
            // Changes made while the copy was taken may be missing from it.
            for (const Made& made : state->changes) {
                if (made.number > before)
                    state->apply(made);
            }
            state->changes.clear();
            // A job whose change the copy has, which the list no longer holds, has gone.
            gone = state->take(before, [&](const Job* job) { return !state->jobs.contains(job); });
        }
        for (const Written& written : gone)
            written(kGone);
        return writeOf(state);
    }

    // On a job's thread: makes `change` in the job's entry, in the list and in a copy being
    // taken; `written` gets the result of the first write of the list that holds it once
    // that write ended (on the writer's thread). Returns that write: empty while the list
    // does not hold the job (its owner's next copy, which does, writes it then) or has no
    // path.
    std::function<int()> change(const Job* job, Change change, Written written) {
        bool held = false;
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            const Made made{++state->made, job, std::move(change)};
            held = state->apply(made);
            state->changes.push_back(made);
            state->waiting.push_back({made.number, job, std::move(written)});
        }
        return held ? writeOf(state) : std::function<int()>();
    }

private:
    struct Made {
        quint64 number;
        const Job* job;
        Change change;
    };
    struct Waiting {
        quint64 number;
        const Job* job;
        Written written;
    };
    struct State {
        std::mutex mutex;
        QString path;
        QString user;
        QVector<const Job*> jobs; // of each entry
        QVector<Entry> entries;
        quint64 made = 0;          // changes made so far
        std::vector<Made> changes; // since the last copy
        std::vector<Waiting> waiting;

        bool apply(const Made& made) {
            const int at = jobs.indexOf(made.job);
            if (at >= 0)
                made.change(entries[at]);
            return at >= 0;
        }
        // What waits for the changes up to `number` of the jobs `told` picks, no longer
        // waiting.
        template <class Told> std::vector<Written> take(quint64 number, Told told) {
            std::vector<Written> taken;
            for (auto it = waiting.begin(); it != waiting.end();) {
                if (it->number <= number && told(it->job)) {
                    taken.push_back(std::move(it->written));
                    it = waiting.erase(it);
                } else {
                    ++it;
                }
            }
            return taken;
        }
    };

    static std::function<int()> writeOf(const std::shared_ptr<State>& state) {
        QString path;
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            path = state->path;
        }
        if (path.isEmpty())
            return {};
        // Refused, as saveTask's is, without a pending write.
        const bool keptOut = platform::foundForeign(path);
        const auto now = [state] {
            std::lock_guard<std::mutex> lock(state->mutex);
            return std::make_pair(state->entries, state->user);
        };
        const auto pending = keptOut ? nullptr
                                     : std::make_shared<PendingWrite>(
                                           path,
                                           [now] {
                                               const auto list = now();
                                               return History::document(list.first, list.second);
                                           },
                                           state.get());
        return [state, pending, path] {
            if (pending)
                pending->waitForEarlier();
            QVector<Entry> entries;
            QString user;
            QVector<const Job*> jobs;
            quint64 covered = 0;
            {
                std::lock_guard<std::mutex> lock(state->mutex);
                entries = state->entries;
                user = state->user;
                jobs = state->jobs;
                covered = state->made;
            }
            const int result = pending ? int(History::write(path, History::document(entries, user)))
                                       : int(SaveResult::Foreign);
            std::vector<Written> done;
            {
                std::lock_guard<std::mutex> lock(state->mutex);
                done = state->take(covered, [&](const Job* job) { return jobs.contains(job); });
            }
            for (const Written& written : done)
                written(result);
            return result;
        };
    }

    std::shared_ptr<State> state;
};

// What reading a history file gave.
template <class Job> struct Loaded {
    QList<Job*> jobs;    // new jobs, owned by the caller, in file order
    bool broken = false; // the file cannot be read, or ended early, or is malformed
    // Another user's, which this user may not read: not broken, nothing of it is read and
    // no save replaces it (platform::StoreOpening::Foreign).
    bool foreign = false;
    QString error; // why, when broken or foreign: the file's error or the XML reader's text
};

// What the file at `path` holds, or is about to hold (pendingDocument, unless the last read
// found it another user's, which no pending write replaces). False when there is
// no file, or, with the reason in `unreadable`, when there is one that cannot be read, and
// then `foreign` says whether it is another user's.
bool readDocument(const QString& path, QByteArray* bytes, QString* unreadable, bool* foreign);

// Reads the file at `path` and calls `read(reader, jobs)` at every start element named
// `element`; `read` appends the jobs it makes of it. A missing file gives none, and is not
// broken; nor is another user's that this user may not read, which gives none either. A
// file that cannot be read, or not whole, is broken: the entries before the damage are
// read (also before a byte that is not UTF-8), and the next write keeps the file beside the
// new one (platform::noteDamaged) before it replaces it, or fails.
template <class Job, class Read>
Loaded<Job> load(const QString& path, const char* element, Read read) {
    Loaded<Job> loaded;
    // Read whole: the reader is much quicker on bytes in memory than on a device.
    QByteArray bytes;
    if (!readDocument(path, &bytes, &loaded.error, &loaded.foreign)) {
        if (!loaded.error.isEmpty() && !loaded.foreign) {
            loaded.broken = true;
            platform::noteDamaged(path);
        }
        return loaded;
    }
    bool badUtf8 = false;
    QXmlStreamReader reader(platform::xmlBeforeBadUtf8(bytes, &badUtf8));
    while (!reader.atEnd() && !reader.hasError()) {
        platform::readNextChecked(reader);
        if (reader.isStartElement() && reader.name() == QLatin1String(element))
            read(reader, loaded.jobs);
    }
    if (badUtf8 || reader.hasError()) {
        loaded.broken = true;
        // Where the file went wrong, not where the part before it ends.
        loaded.error = badUtf8 ? platform::badUtf8Text() : reader.errorString();
        platform::noteDamaged(path);
    }
    return loaded;
}

// A stored fraction done: a number strictly between 0 and 1, else 0.
double progressFromText(const QString& text);

// Replaces whatever stands at `path` (platform::replaceFile): on any failure the previous
// file stays as it was. The free space is asked of the folder the document lands in
// (through the transfer environment). A file noted damaged is kept aside; one read as
// another user's stays as it stands (Foreign, not logged again: its read was).
SaveResult write(const QString& path, const QByteArray& document);

} // namespace historyfile
