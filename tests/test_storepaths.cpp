// What may stand at a store's path when the program starts, for each store the program
// writes (the settings, registry.json, both queue histories, the film categories): a file
// with a bad byte or cut short, an attribute name XML forbids, an empty one, one its owner
// cannot read, another user's, one of gigabytes, one past its store's own bound (a few
// megabytes: a list that large is sound), a folder, a FIFO, a socket, a device, links.
// The start reads
// what it can without waiting for anything, the save after it replaces whatever stands
// there and keeps the original beside it, whole, and the start after that reads the new
// file with nothing to tell; but another user's file stays as it stands until it is given
// back. Run with file modes in force, as for an ordinary user.
#include "download/downloadhistory.h"
#include "media/categoryhistory.h"
#include "platform/atomicfile.h"
#include "platform/registry.h"
#include "platform/settingsfile.h"
#include "platform/settingsstore.h"
#include "platform/storefile.h"
#include "platform/usertext.h"
#include "tests/support/filemodesinforce.h"
#include "tests/support/filesystemkinds.h"
#include "upload/uploadhistory.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

enum class Store { Settings, Registry, Downloads, Uploads, Categories };

enum class Standing {
    BadByteValidUtf8,
    BadByteInvalidUtf8,
    BadAttributeName, // a control byte in a name: an entry's last attribute goes missing
    Cut,
    Empty,
    Folder,
    Fifo,
    Socket,
    Device,     // the null device's node
    LinkToFile, // a relative link to an absolute link to a cut file
    LinkToFifo,
    LinkToNowhere,
    LinkIntoNoFolder,
    LinkLoop,
    Mode0000,
    Mode0200,
    OtherOwner,
    NoHardLinks,
    Huge, // sound at its start, then gigabytes of nothing (a sparse file)
    // Sound, and blank lines after it up to a byte more than a store of keys may hold: a
    // list that large is read, the others are refused.
    PastKeyStoreBound,
};

// A sparse file larger than any the program writes, past what a QByteArray can hold.
constexpr qint64 kHugeBytes = 2600LL * 1000 * 1000;

const qint64 kPastKeyStoreBytes = platform::storebound::kKeyStore + 1;

const QStringList kCandidates{"first", "second", "added"};

// What is no file, made at `path`: a FIFO, a socket or a device. False when it cannot be
// made here (a device needs the right to make one).
bool makeSpecial(Standing standing, const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    switch (standing) {
    case Standing::Device:
        return ::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    case Standing::Socket: {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (size_t(name.size()) >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const bool bound =
            fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        if (fd >= 0)
            ::close(fd); // the socket's file stays, with nobody behind it
        return bound;
    }
    default:
        return ::mkfifo(name.constData(), 0600) == 0;
    }
}

mode_t typeOf(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

bool isXml(Store store) {
    return store != Store::Settings && store != Store::Registry;
}

QString fileName(Store store) {
    switch (store) {
    case Store::Settings:
        return QStringLiteral("Brisko Tool.conf");
    case Store::Registry:
        return QStringLiteral("registry.json");
    case Store::Downloads:
        return QStringLiteral("history.dl.1001.xml");
    case Store::Uploads:
        return QStringLiteral("history.ul.1001.xml");
    case Store::Categories:
        break;
    }
    return QStringLiteral("phimmot_rssCategoryHistory.tmp");
}

QVector<DownloadHistory::Entry> downloads(const QStringList& names) {
    QVector<DownloadHistory::Entry> entries;
    for (const QString& name : names) {
        DownloadHistory::Entry entry;
        entry.name = name;
        entry.path = "/d/" + name;
        entry.url = "https://www.h/file/" + name;
        entry.size = 1;
        entry.finished = true;
        entries << entry;
    }
    return entries;
}

QVector<UploadHistory::Entry> uploads(const QStringList& names) {
    QVector<UploadHistory::Entry> entries;
    for (const QString& name : names) {
        UploadHistory::Entry entry;
        entry.folder.setName("/F");
        entry.name = name;
        entry.path = "/u/" + name;
        entry.mlink = "https://www.h/file/" + name;
        entry.finished = true;
        entries << entry;
    }
    return entries;
}

QList<AutoDownloadCategory> categories(const QStringList& names) {
    QList<AutoDownloadCategory> list;
    for (const QString& name : names)
        list.append({name, "/c/" + name});
    return list;
}

// The file of a sound store holding these entries, as the program writes it.
QByteArray soundFile(Store store, const QStringList& names) {
    switch (store) {
    case Store::Settings: {
        QByteArray text = "[General]\n";
        for (const QString& name : names)
            text += name.toUtf8() + "=1\n";
        return text;
    }
    case Store::Registry: {
        QJsonObject values;
        for (const QString& name : names)
            values.insert(name, QJsonObject{{"type", 4}, {"data", "AQAAAA=="}});
        const QJsonObject software{{"keys", QJsonObject()}, {"values", values}};
        const QJsonObject user{{"keys", QJsonObject{{"Software", software}}},
                               {"values", QJsonObject()}};
        return QJsonDocument(QJsonObject{{"HKEY_CURRENT_USER", user}}).toJson();
    }
    case Store::Downloads:
        return DownloadHistory::document(downloads(names), "u");
    case Store::Uploads:
        return UploadHistory::document(uploads(names), "u");
    case Store::Categories:
        break;
    }
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sourceFilm>\n";
    for (const QString& name : names)
        text +=
            "    <category id=\"" + name.toUtf8() + "\" folder=\"/c/" + name.toUtf8() + "\"/>\n";
    return text + "</sourceFilm>\n";
}

// One start of the program on the store: what it read, whether it has a damage to tell
// (all but the registry, which nobody reads to the user), and the save that adds one entry
// to what it read.
struct Opened {
    QStringList names;
    bool told = false;
    std::function<bool(QString*)> saveWithAdded;
};

QStringList present(const std::function<bool(const QString&)>& has) {
    QStringList names;
    for (const QString& name : kCandidates)
        if (has(name))
            names << name;
    return names;
}

template <class Job> QStringList namesOf(const QList<Job*>& jobs) {
    QStringList names;
    for (const Job* job : jobs)
        names << job->getName();
    return names;
}

Opened open(Store store, const QString& path) {
    Opened opened;
    switch (store) {
    case Store::Settings: {
        auto settings = std::make_shared<SettingsStore>(path);
        opened.names = present([&](const QString& name) { return settings->contains(name); });
        opened.told = platform::SettingsFile::of(path).takeDamageNotice();
        opened.saveWithAdded = [settings](QString* error) {
            settings->setValue("added", 1);
            return settings->sync(error);
        };
        break;
    }
    case Store::Registry: {
        auto registry = std::make_shared<platform::Registry>(path, nullptr);
        const QStringList values =
            registry->valueNames(platform::RegistryRoot::CurrentUser, "Software");
        opened.names = present([&](const QString& name) { return values.contains(name); });
        opened.saveWithAdded = [registry](QString*) {
            registry->setValue(platform::RegistryRoot::CurrentUser, "Software", "added",
                               platform::RegistryValue::dword(1));
            return registry->save();
        };
        break;
    }
    case Store::Downloads: {
        const DownloadHistory::Loaded loaded =
            DownloadHistory::load(path, [](const QString&) { return qint64(0); });
        opened.names = namesOf(loaded.jobs);
        qDeleteAll(loaded.jobs);
        opened.told = loaded.broken;
        opened.saveWithAdded = [path, names = opened.names](QString*) {
            return DownloadHistory::write(
                       path, soundFile(Store::Downloads, names + QStringList{"added"})) ==
                   historyfile::SaveResult::Saved;
        };
        break;
    }
    case Store::Uploads: {
        const UploadHistory::Loaded loaded = UploadHistory::load(path, "1001");
        opened.names = namesOf(loaded.jobs);
        qDeleteAll(loaded.jobs);
        opened.told = loaded.broken;
        opened.saveWithAdded = [path, names = opened.names](QString*) {
            return UploadHistory::write(path,
                                        soundFile(Store::Uploads, names + QStringList{"added"})) ==
                   historyfile::SaveResult::Saved;
        };
        break;
    }
    case Store::Categories: {
        const categoryhistory::ReadResult read = categoryhistory::read(path);
        for (const AutoDownloadCategory& category : read.categories)
            opened.names << category.id;
        opened.told = read.openFailed || !read.error.isEmpty();
        opened.saveWithAdded = [path, names = opened.names](QString* error) {
            return categoryhistory::write(path, categories(names + QStringList{"added"}), error);
        };
        break;
    }
    }
    return opened;
}

bool writeRaw(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The first bytes of a file, and its size: what tells a huge file without reading it all.
QByteArray headOf(const QString& path, qint64* size) {
    QFile file(path);
    *size = file.size();
    return file.open(QIODevice::ReadOnly) ? file.read(4096) : QByteArray();
}

QByteArray linkText(const QString& path) {
    char target[4096];
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
    return length < 0 ? QByteArray() : QByteArray(target, int(length));
}

bool isLink(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

// What a store's path held before the start, and where it stays once kept aside.
struct Original {
    QString at; // the file itself: a link's target, or the link when it leads nowhere
    enum Kind { Nothing, File, Folder, Special, Link } kind = Nothing;
    QByteArray content; // a file's bytes (a huge one's first ones), a link's target
    qint64 size = -1;   // a huge file's
    mode_t type = S_IFREG;
    uid_t owner = 0;
};

} // namespace

class TestStorePaths : public QObject {
    Q_OBJECT
private slots:
    void whateverStandsThereIsReplaced_data();
    void whateverStandsThereIsReplaced();
    void whatAClosedFolderHidesIsKept_data();
    void whatAClosedFolderHidesIsKept();
};

void TestStorePaths::whateverStandsThereIsReplaced_data() {
    QTest::addColumn<int>("storeKind");
    QTest::addColumn<int>("standingKind");
    const QVector<QPair<Store, const char*>> stores{{Store::Settings, "settings"},
                                                    {Store::Registry, "registry.json"},
                                                    {Store::Downloads, "download history"},
                                                    {Store::Uploads, "upload history"},
                                                    {Store::Categories, "category history"}};
    const QVector<QPair<Standing, const char*>> standings{
        {Standing::BadByteValidUtf8, "a bad byte, valid UTF-8"},
        {Standing::BadByteInvalidUtf8, "a bad byte, invalid UTF-8"},
        {Standing::BadAttributeName, "a control byte in an attribute's name"},
        {Standing::Cut, "cut"},
        {Standing::Empty, "empty"},
        {Standing::Folder, "a folder"},
        {Standing::Fifo, "a FIFO"},
        {Standing::Socket, "a socket"},
        {Standing::Device, "a device"},
        {Standing::LinkToFile, "links to a cut file"},
        {Standing::LinkToFifo, "a link to a FIFO"},
        {Standing::LinkToNowhere, "a link to nowhere"},
        {Standing::LinkIntoNoFolder, "a link into a missing folder"},
        {Standing::LinkLoop, "a link to itself"},
        {Standing::Mode0000, "mode 0000"},
        {Standing::Mode0200, "mode 0200"},
        {Standing::OtherOwner, "another owner's 0600"},
        {Standing::NoHardLinks, "mode 0200, no hard links"},
        {Standing::Huge, "a sparse 2.6 GB file"},
        {Standing::PastKeyStoreBound, "2 MiB and a byte"}};
    for (const auto& store : stores)
        for (const auto& standing : standings)
            if (isXml(store.first) || standing.first != Standing::BadAttributeName)
                QTest::newRow(
                    qPrintable(QStringLiteral("%1: %2").arg(store.second, standing.second)))
                    << int(store.first) << int(standing.first);
}

void TestStorePaths::whateverStandsThereIsReplaced() {
    QFETCH(int, storeKind);
    QFETCH(int, standingKind);
    const Store store = Store(storeKind);
    const Standing standing = Standing(standingKind);
    if (standing == Standing::OtherOwner && ::geteuid() != 0)
        QSKIP("giving a file to another user needs root");

    QTemporaryDir top;
    QVERIFY(QDir(top.path()).mkdir("store"));
    const QString folder = top.filePath("store");
    const QString path = folder + '/' + fileName(store);
    // The same file under another name, for a start that knows nothing of this one.
    QVERIFY(QFile::link(folder, top.filePath("again")));
    const QString pathAgain = top.filePath("again/") + fileName(store);

    const QByteArray sound = soundFile(store, {"first", "second"});
    const int second = sound.indexOf("second");
    QVERIFY(second > 0);
    QByteArray damaged = sound;
    QStringList kept;
    Original original;
    original.at = path;
    original.kind = Original::File;
    bool isDamaged = true;
    switch (standing) {
    case Standing::BadByteValidUtf8:
        damaged.insert(sound.lastIndexOf('\n', second) + 1, "\x01\n");
        kept = store == Store::Settings   ? QStringList{"first", "second"}
               : store == Store::Registry ? QStringList()
                                          : QStringList{"first"};
        break;
    case Standing::BadByteInvalidUtf8:
        damaged.replace(second + 1, 1, "\xe9"); // "s\xe9cond", Latin-1
        kept = store == Store::Registry ? QStringList() : QStringList{"first"};
        break;
    case Standing::BadAttributeName: {
        // The entry's last attribute: a finished transfer's "status", a category's
        // "folder". Qt's reader takes "st\x01atus" for a name; the entry would read as
        // unfinished.
        const int tagEnd = sound.indexOf('>', second);
        const int name = sound.lastIndexOf(' ', sound.lastIndexOf("=\"", tagEnd)) + 1;
        damaged.insert(name + 2, '\x01');
        kept = QStringList{"first"};
        break;
    }
    case Standing::Cut:
    case Standing::LinkToFile:
        damaged = sound.left(second + 3);
        kept = store == Store::Registry ? QStringList() : QStringList{"first"};
        break;
    case Standing::Empty:
        damaged.clear();
        isDamaged = isXml(store); // an empty settings or registry file is an empty store
        break;
    case Standing::Huge:
        original.size = kHugeBytes; // refused before a byte of it is read
        break;
    case Standing::PastKeyStoreBound:
        damaged = sound + QByteArray(int(kPastKeyStoreBytes - sound.size()), '\n');
        // Each store has its bound: the settings, the registry and the film categories
        // hold a few kilobytes, a transfer list may hold megabytes.
        if (store == Store::Downloads || store == Store::Uploads) {
            kept = QStringList{"first", "second"};
            isDamaged = false;
        }
        break;
    default:
        damaged = sound; // sound, but not readable, or not there
        break;
    }
    original.content = damaged;
    switch (standing) {
    case Standing::Folder:
        QVERIFY(QDir(folder).mkpath(fileName(store) + "/inside"));
        original.kind = Original::Folder;
        break;
    case Standing::Fifo:
    case Standing::Socket:
    case Standing::Device:
        if (!makeSpecial(standing, path))
            QSKIP(qPrintable("cannot make one here: " + QString::fromLocal8Bit(strerror(errno))));
        original.kind = Original::Special;
        original.type = typeOf(path);
        break;
    case Standing::LinkToFifo:
        // What the link leads to is not the program's: the link itself is kept aside.
        QVERIFY(QDir(top.path()).mkdir("target"));
        QVERIFY(makeSpecial(standing, top.filePath("target/fifo")));
        QVERIFY(QFile::link(top.filePath("target/fifo"), path));
        original.kind = Original::Link;
        original.content = QFile::encodeName(top.filePath("target/fifo"));
        break;
    case Standing::LinkToFile:
        QVERIFY(QDir(top.path()).mkdir("elsewhere"));
        QVERIFY(QDir(top.path()).mkdir("target"));
        original.at = top.filePath("target/real");
        QVERIFY(writeRaw(original.at, damaged));
        QVERIFY(QFile::link(original.at, top.filePath("elsewhere/hop")));
        QCOMPARE(::symlink("../elsewhere/hop", QFile::encodeName(path).constData()), 0);
        break;
    case Standing::LinkToNowhere:
        QVERIFY(QDir(top.path()).mkdir("target"));
        original.at = top.filePath("target/missing");
        QVERIFY(QFile::link(original.at, path));
        original.kind = Original::Nothing;
        isDamaged = false;
        break;
    case Standing::LinkIntoNoFolder:
        QVERIFY(QFile::link(top.filePath("gone/missing"), path));
        original.kind = Original::Link;
        original.content = QFile::encodeName(top.filePath("gone/missing"));
        break;
    case Standing::LinkLoop:
        original.kind = Original::Link;
        original.content = QFile::encodeName(fileName(store));
        QCOMPARE(::symlink(original.content.constData(), QFile::encodeName(path).constData()), 0);
        break;
    default:
        QVERIFY(writeRaw(path, damaged));
        break;
    }
    if (standing == Standing::Huge)
        QVERIFY(QFile::resize(path, kHugeBytes));
    const QByteArray at = QFile::encodeName(original.at);
    if (standing == Standing::Mode0000)
        QCOMPARE(::chmod(at.constData(), 0), 0);
    if (standing == Standing::Mode0200 || standing == Standing::NoHardLinks)
        QCOMPARE(::chmod(at.constData(), 0200), 0);
    if (standing == Standing::OtherOwner) {
        QCOMPARE(::chmod(at.constData(), 0600), 0);
        QCOMPARE(::chown(at.constData(), 65534, 65534), 0);
        original.owner = 65534;
    }
    if (standing == Standing::OtherOwner) {
        // Another user's store (root's, after a start under sudo that kept the
        // environment) is not damaged, only not this user's: nothing of it is read, no save
        // replaces it or moves it aside, and whose it is is there to be told, once, and
        // logged with the command that gives it back. Once given back, it reads whole.
        struct stat was {};
        QCOMPARE(::stat(at.constData(), &was), 0);
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression(QRegularExpression::escape(path) + ".* user " +
                               QRegularExpression::escape(platform::userName(65534)) +
                               ".*sudo chown " +
                               QRegularExpression::escape(platform::userName(::geteuid()))));
        withFileModesInForce([&] {
            const Opened start = open(store, path);
            QCOMPARE(start.names, QStringList());
            QVERIFY(!start.told);
            platform::ForeignStore found;
            QVERIFY(store == Store::Settings
                        ? platform::SettingsFile::of(path).takeForeignNotice(&found)
                        : platform::takeForeignNotice(path, &found));
            QCOMPARE(found.owner, uid_t(65534));
            QCOMPARE(found.folder, QString());
            QString error;
            QVERIFY(!start.saveWithAdded(&error));
            if (store == Store::Settings || store == Store::Categories)
                QVERIFY2(error.contains(platform::userName(65534)), qPrintable(error));
            // Read again in the same run: nothing more to tell, nothing written. The
            // settings keep this run's change in force.
            const Opened again = open(store, path);
            const QStringList inForce{"added"};
            QCOMPARE(again.names, store == Store::Settings ? inForce : QStringList());
            QVERIFY(!platform::takeForeignNotice(path, &found));
            QVERIFY(!again.saveWithAdded(&error));
        });
        if (QTest::currentTestFailed())
            return;
        struct stat now {};
        QCOMPARE(::stat(at.constData(), &now), 0);
        QCOMPARE(now.st_ino, was.st_ino);
        QCOMPARE(now.st_uid, uid_t(65534));
        QCOMPARE(readAsOwner(path), damaged);
        QVERIFY(!QFileInfo::exists(platform::damagedCopyPath(path)));
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{fileName(store)});

        QCOMPARE(::chown(at.constData(), ::geteuid(), ::getegid()), 0);
        withFileModesInForce([&] {
            // The settings are read once a run: given back or not, this run keeps out of
            // them, and the next start reads them.
            if (store == Store::Settings) {
                const Opened same = open(store, path);
                QCOMPARE(same.names, QStringList{"added"});
                QString error;
                QVERIFY(!same.saveWithAdded(&error));
            }
            const Opened next = open(store, store == Store::Settings ? pathAgain : path);
            QCOMPARE(next.names, (QStringList{"first", "second"}));
            QVERIFY(!next.told);
            QString error;
            QVERIFY2(next.saveWithAdded(&error), qPrintable(error));
        });
        QVERIFY(!QFileInfo::exists(platform::damagedCopyPath(path)));
        return;
    }
    // A link that leads nowhere reads as no file.
    const bool told = store != Store::Registry && isDamaged &&
                      (original.kind != Original::Link || standing == Standing::LinkToFifo);

    const filesystemkinds::PlayedAs fileSystem(standing == Standing::NoHardLinks
                                                   ? filesystemkinds::Kind::NoSwapNoLinks
                                                   : filesystemkinds::Kind::Full);
    withFileModesInForce([&] {
        if (standing == Standing::Mode0200)
            QVERIFY2(!QFile(path).open(QIODevice::ReadOnly), "file modes are not in force");
        const Opened start = open(store, path);
        QCOMPARE(start.names, kept);
        QCOMPARE(start.told, told);
        QString error;
        QVERIFY2(start.saveWithAdded(&error), qPrintable(error));
        // The start after it reads the new file whole: nothing to tell, and its own save
        // keeps no copy.
        const Opened next = open(store, pathAgain);
        QCOMPARE(next.names, kept + QStringList{"added"});
        QVERIFY(!next.told);
        QVERIFY2(next.saveWithAdded(&error), qPrintable(error));
    });
    if (QTest::currentTestFailed())
        return;

    // The original, kept aside beside itself as it was; one copy.
    const QString copy = platform::damagedCopyPath(original.at);
    QCOMPARE(QFileInfo::exists(platform::damagedCopyPath(original.at, 1)), false);
    if (!isDamaged) {
        QVERIFY(!QFileInfo::exists(copy) && !isLink(copy));
    } else if (original.kind == Original::Folder) {
        QVERIFY(QFileInfo(copy + "/inside").isDir());
    } else if (original.kind == Original::Special) {
        QCOMPARE(typeOf(copy), original.type);
    } else if (original.kind == Original::Link) {
        QVERIFY(isLink(copy));
        QCOMPARE(linkText(copy), original.content);
    } else if (original.size >= 0) {
        qint64 size = 0;
        QVERIFY(headOf(copy, &size).startsWith(original.content));
        QCOMPARE(size, original.size);
    } else {
        QVERIFY(QFileInfo(copy).isFile());
        QCOMPARE(readAsOwner(copy), original.content);
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(copy).constData(), &info), 0);
        QCOMPARE(info.st_uid, original.owner == 0 ? ::geteuid() : original.owner);
    }
    // The new file stands where the original stood, readable by its owner alone; a link
    // to it stays a link.
    const QString now = original.kind == Original::Link ? path : original.at;
    struct stat info {};
    QCOMPARE(::lstat(QFile::encodeName(now).constData(), &info), 0);
    QVERIFY(S_ISREG(info.st_mode));
    QCOMPARE(int(info.st_mode & 07777), 0600);
    if (standing == Standing::LinkToFile || standing == Standing::LinkToNowhere)
        QVERIFY(isLink(path));
    if (standing == Standing::LinkToFile)
        QVERIFY(isLink(top.filePath("elsewhere/hop")));
    if (standing == Standing::LinkToFifo)
        QCOMPARE(typeOf(top.filePath("target/fifo")), mode_t(S_IFIFO));
}

void TestStorePaths::whatAClosedFolderHidesIsKept_data() {
    QTest::addColumn<int>("storeKind");
    QTest::addColumn<QString>("folderKind");
    const QVector<QPair<Store, const char*>> stores{{Store::Settings, "settings"},
                                                    {Store::Registry, "registry.json"},
                                                    {Store::Downloads, "download history"},
                                                    {Store::Uploads, "upload history"},
                                                    {Store::Categories, "category history"}};
    for (const auto& store : stores)
        for (const char* kind : {"another user's, 0700", "the user's own, 0000",
                                 "the user's own, readable, not searchable"})
            QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(store.second, kind)))
                << int(store.first) << QString::fromLatin1(kind);
}

// A store behind a folder this user may not open (root's, 0700, left by a start of an older
// version under sudo that kept the environment; or the user's own, its modes taken away)
// cannot be looked at, and may hold every row: it is no missing store. Nothing of it is
// read, no save writes over it, moves it aside or removes it, also once the folder is given
// back in the middle of the run, until the store is read anew: the next login's read for a
// list (and the film categories' next read), the next start for the settings. What keeps
// the user out is noted: the folder and its owner.
void TestStorePaths::whatAClosedFolderHidesIsKept() {
    QFETCH(int, storeKind);
    QFETCH(QString, folderKind);
    const Store store = Store(storeKind);
    const bool anotherUsers = folderKind.startsWith("another");
    if (anotherUsers && ::geteuid() != 0)
        QSKIP("giving a folder to another user needs root; the user's own closed folder is "
              "the same case for an ordinary user");
    QTemporaryDir top;
    QVERIFY(QDir(top.path()).mkdir("store"));
    const QString folder = QDir::cleanPath(top.filePath("store"));
    const QString path = folder + '/' + fileName(store);
    QVERIFY(QFile::link(folder, top.filePath("again")));
    const QString pathAgain = top.filePath("again/") + fileName(store);
    const QByteArray sound = soundFile(store, {"first", "second"});
    QVERIFY(writeRaw(path, sound));
    const QByteArray name = QFile::encodeName(folder);
    const uid_t owner = anotherUsers ? uid_t(65534) : ::geteuid();
    if (anotherUsers)
        QCOMPARE(::chown(name.constData(), owner, owner), 0);
    QCOMPARE(::chmod(name.constData(), anotherUsers                  ? 0700
                                       : folderKind.contains("0000") ? 0
                                                                     : 0600),
             0);
    const auto cleanUp = qScopeGuard([&] {
        ::chown(name.constData(), ::geteuid(), ::getegid());
        ::chmod(name.constData(), 0700);
    });
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^" + QRegularExpression::escape(path) + " is inside " +
                                            QRegularExpression::escape(folder) +
                                            ", a folder of user " +
                                            QRegularExpression::escape(platform::userName(owner))));
    withFileModesInForce([&] {
        QVERIFY2(!QFileInfo(path).exists(), "file modes are not in force");
        const Opened start = open(store, path);
        QCOMPARE(start.names, QStringList());
        QVERIFY(!start.told);
        platform::ForeignStore found;
        QVERIFY(platform::foundForeign(path, &found));
        QCOMPARE(found.folder, folder);
        QCOMPARE(found.owner, owner);
        QString error;
        QVERIFY(!start.saveWithAdded(&error));
        if (store == Store::Settings || store == Store::Categories)
            QVERIFY2(error.contains(folder), qPrintable(error));

        // Given back while the run goes on (as the start's box says how): what was read
        // before still writes nothing over the rows it never read.
        QCOMPARE(::chown(name.constData(), ::geteuid(), ::getegid()), 0);
        QCOMPARE(::chmod(name.constData(), 0700), 0);
        QVERIFY(!start.saveWithAdded(&error));
        QCOMPARE(readAsOwner(path), sound);
        if (store == Store::Settings) {
            const Opened same = open(store, path);
            QCOMPARE(same.names, QStringList{"added"});
            QVERIFY(!same.saveWithAdded(&error));
            QCOMPARE(readAsOwner(path), sound);
        }
        // Read anew, it is the user's whole store.
        const Opened next = open(store, store == Store::Settings ? pathAgain : path);
        QCOMPARE(next.names, (QStringList{"first", "second"}));
        QVERIFY(!next.told);
        QVERIFY2(next.saveWithAdded(&error), qPrintable(error));
    });
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{fileName(store)});
    // The start after that reads what the last one wrote.
    QVERIFY(QFile::link(folder, top.filePath("later")));
    const Opened later = open(store, top.filePath("later/") + fileName(store));
    QCOMPARE(later.names, kCandidates);
}

QTEST_GUILESS_MAIN(TestStorePaths)
#include "test_storepaths.moc"
