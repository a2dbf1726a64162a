#include "transfer/historyfile.h"

#include "platform/atomicfile.h"
#include "platform/mainthread.h"
#include "platform/storefile.h"
#include "transfer/transferenvironment.h"

#include <QHash>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <list>
#include <mutex>

namespace historyfile {

namespace {

// The writes of every history file not run yet, each file's in the order asked for. One
// lock for all: a few entries at a time.
struct Writes {
    std::mutex mutex;
    std::condition_variable changed; // a write ended
    QHash<QString, std::list<const PendingWrite*>> byFile;
};

Writes& writes() {
    // Never freed: a writer thread may still end its write while the process ends.
    static Writes* const all = new Writes;
    return *all;
}

} // namespace

PendingWrite::PendingWrite(const QString& path, std::function<QByteArray()> build, const void* list)
    : m_path(path), m_build(std::move(build)), m_list(list) {
    Writes& all = writes();
    std::lock_guard<std::mutex> lock(all.mutex);
    all.byFile[m_path].push_back(this);
}

PendingWrite::~PendingWrite() {
    Writes& all = writes();
    {
        std::lock_guard<std::mutex> lock(all.mutex);
        auto it = all.byFile.find(m_path);
        if (it != all.byFile.end()) {
            it->remove(this);
            if (it->empty())
                all.byFile.erase(it);
        }
    }
    all.changed.notify_all();
}

void PendingWrite::waitForEarlier() const {
    Writes& all = writes();
    std::unique_lock<std::mutex> lock(all.mutex);
    all.changed.wait(lock, [&] {
        const auto it = all.byFile.constFind(m_path);
        if (it == all.byFile.cend())
            return true;
        for (const PendingWrite* earlier : *it) {
            if (earlier == this)
                return true;
            if (!m_list || earlier->m_list != m_list)
                return false;
        }
        return true;
    });
}

bool pendingDocument(const QString& path, QByteArray* document) {
    std::function<QByteArray()> build;
    {
        Writes& all = writes();
        std::lock_guard<std::mutex> lock(all.mutex);
        const auto it = all.byFile.constFind(path);
        if (it == all.byFile.cend())
            return false;
        build = it->back()->m_build;
    }
    // Built here from its own copies: nothing waits for the writer thread.
    *document = build();
    return true;
}

bool waitForWrites(int timeoutMs) {
    Writes& all = writes();
    std::unique_lock<std::mutex> lock(all.mutex);
    return all.changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                [&] { return all.byFile.isEmpty(); });
}

bool readDocument(const QString& path, QByteArray* bytes, QString* unreadable, bool* foreign) {
    *foreign = false;
    // A write waiting for its turn stands for the file, but not where the last read found the
    // file another user's: such a write is refused when it runs, and the file is read as it
    // stands now.
    if (!platform::foundForeign(path) && pendingDocument(path, bytes))
        return true;
    // No file (a link to none too) is an empty list; one that is there but will not open
    // or be read, or is no file, is damaged, unless it is another user's.
    const platform::StoreOpening opening =
        platform::readStore(path, platform::storebound::kTransferList, bytes, unreadable);
    *foreign = opening == platform::StoreOpening::Foreign;
    if (opening != platform::StoreOpening::Opened)
        return false;
    // Read as text: line ends as the lists have always been read.
    bytes->replace("\r\n", "\n");
    return true;
}

void appendEscaped(QString& out, const QString& text, bool attribute) {
    const QChar* const begin = text.constData();
    const QChar* const end = begin + text.size();
    const QChar* run = begin; // start of the characters not yet appended
    for (const QChar* c = begin; c != end; ++c) {
        const char16_t u = c->unicode();
        if (u > 0x3e && u < 0xd800) // the common case: nothing to do
            continue;
        const char* replacement = nullptr;
        bool drop = false;
        bool unpaired = false;
        switch (u) {
        case '<':
            replacement = "&lt;";
            break;
        case '>':
            replacement = "&gt;";
            break;
        case '&':
            replacement = "&amp;";
            break;
        case '"':
            replacement = "&quot;";
            break;
        case '\t':
            replacement = attribute ? "&#9;" : nullptr;
            break;
        case '\n':
            replacement = attribute ? "&#10;" : nullptr;
            break;
        case '\r':
            // Also in text: a reader turns a raw one into a line feed, or drops it.
            replacement = "&#13;";
            break;
        default:
            drop = u < 0x20 || u == 0xfffe || u == 0xffff;
            if (QChar::isHighSurrogate(u) && c + 1 != end && (c + 1)->isLowSurrogate()) {
                ++c;
                continue;
            }
            unpaired = QChar::isSurrogate(u);
            break;
        }
        if (!replacement && !drop && !unpaired)
            continue;
        out.append(run, int(c - run));
        if (replacement)
            out += QLatin1String(replacement);
        if (unpaired)
            out += QChar(QChar::ReplacementCharacter);
        run = c + 1;
    }
    out.append(run, int(end - run));
}

void appendAttribute(QString& out, const char* name, const QString& value) {
    out += QLatin1Char(' ');
    out += QLatin1String(name);
    out += QLatin1String("=\"");
    appendEscaped(out, value, true);
    out += QLatin1Char('"');
}

double progressFromText(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) && value > 0.0 && value < 1.0 ? value : 0.0;
}

SaveResult write(const QString& path, const QByteArray& document) {
    platform::ReplaceOptions options;
    options.freeSpace = [](const QString& folder, qint64* freeBytes) {
        qint64 total = 0;
        return TransferEnvironment::current().diskSpace(folder, total, *freeBytes);
    };
    options.slack = kFreeSpaceSlack;
    QString why;
    switch (platform::replaceFile(path, document, options, &why)) {
    case platform::ReplaceResult::Replaced:
        return SaveResult::Saved;
    case platform::ReplaceResult::NoRoom:
        return SaveResult::NoRoom;
    case platform::ReplaceResult::Foreign:
        return SaveResult::Foreign;
    case platform::ReplaceResult::Failed:
        break;
    }
    platform::warnOnMainThread(QStringLiteral("history: %1 was not written: %2").arg(path, why));
    return SaveResult::WriteFailed;
}

bool waitForWrite(const std::function<void(std::function<void()> written)>& ask, QMutex& mutex,
                  QWaitCondition& wake, const std::atomic<bool>& stopped) {
    struct Written {
        std::atomic<bool> done{false};
        std::mutex mutex;
        std::function<void()> wake;
    };
    const auto written = std::make_shared<Written>();
    written->wake = [&mutex, &wake] {
        QMutexLocker lock(&mutex);
        wake.wakeAll();
    };
    ask([written] {
        written->done = true;
        std::lock_guard<std::mutex> lock(written->mutex);
        if (written->wake)
            written->wake();
    });
    {
        QMutexLocker lock(&mutex);
        while (!stopped && !written->done)
            wake.wait(&mutex);
    }
    std::lock_guard<std::mutex> lock(written->mutex);
    written->wake = nullptr;
    return !stopped;
}

} // namespace historyfile
