// Media players: lookup on PATH (or the override), the arguments a player is started
// with, and installing one from the stand-in's setup program.
#include "core/linkopener.h"
#include "core/mediaplayerinfo.h"
#include "core/playerinstall.h"
#include "platform/recordingsystemactions.h"
#include "platform/userfolders.h"
#include "tests/support/devservicefixture.h"
#include "tests/support/environmentvalue.h"
#include "tools/devservice/webendpoints.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <atomic>

using PlayerMap = QMap<MEDIAPLAYER_ID, QString>;
// Lets PlayerMap be held in a QVariant, which Qt's test data columns and signal spies need for any
// type they carry.
Q_DECLARE_METATYPE(PlayerMap)

namespace {

// Runs programs for real, but first notes how the setup program looks when it is run.
class InspectingActions : public platform::RealSystemActions {
public:
    // The constructor registers this object as the process-wide system actions and the destructor
    // clears it, so it must outlive every call the code under test makes. In installPlayer it is a
    // local that lasts until the checks are done.
    InspectingActions() { platform::setSystemActions(this); }
    ~InspectingActions() override { platform::setSystemActions(nullptr); }

    // Takes a snapshot of the program before running it, because installPlayer later expects the
    // file to be gone. Only this copy of its path, arguments, permissions and bytes shows what was
    // run. The mutex is there because the call may come from a thread other than the test's, which
    // waits on atomics.
    platform::ProcessResult runAndWait(const QString& program, const QStringList& arguments,
                                       int timeoutMs, const QString& workingFolder) override {
        {
            QMutexLocker lock(&mutex);
            this->program = program;
            this->arguments = arguments;
            permissions = QFile::permissions(program);
            QFile file(program);
            // A file that cannot be opened records empty content, which then fails the comparison
            // with the service's setup program.
            content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }
        // With runIt false, a default ProcessResult comes back and nothing starts. The "installer
        // can't start" row expects this to end in a false outcome.
        if (!runIt)
            return {};
        return RealSystemActions::runAndWait(program, arguments, timeoutMs, workingFolder);
    }

    // Guards the recorded fields below; installPlayer holds it while reading them.
    QMutex mutex;
    bool runIt = true; // false: as if the program could not be started
    QString program;
    QStringList arguments;
    QFile::Permissions permissions;
    QByteArray content;
};

// QVERIFY here returns only from this helper, so a failed write or chmod marks the test failed but
// the caller goes on. The file gets owner read and write, plus owner execute unless executable is
// false.
void makeExecutable(const QString& path, bool executable = true) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\nexit 0\n");
    file.close();
    QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        mode |= QFile::ExeOwner;
    QVERIFY(file.setPermissions(mode));
}

} // namespace

class TestMediaPlayer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void findPlayerPath_data();
    void findPlayerPath();
    void startPlayerArguments_data();
    void startPlayerArguments();
    void uninstallablePlayerFailsAtOnce();
    void toolkitLinksStartAsEveryProgramDoes();
    void installPlayer_data();
    void installPlayer();
    void failedDownloadRunsNothing();

private:
    // The fixture is started once in initTestCase and shared by all tests. init empties its
    // recorded requests and queued faults, so counts such as forPath(link).size() == 1 see only
    // the current test.
    DevServiceFixture fixture;
};

// A failed start here aborts every test in the class, since they all talk to the fixture's
// service.
void TestMediaPlayer::initTestCase() {
    QVERIFY(fixture.start());
}

void TestMediaPlayer::init() {
    fixture.service().requests().clear();
    fixture.service().faults().clear();
}

// Each "found" entry reads "id=path". For example, "1={PATH}/vlc" becomes "1=<pathFolder>/vlc"
// once the placeholders are replaced in findPlayerPath.
void TestMediaPlayer::findPlayerPath_data() {
    QTest::addColumn<QStringList>("onPath");      // executables in the PATH folder
    QTest::addColumn<QStringList>("notRunnable"); // files there without the x bit
    QTest::addColumn<QStringList>("inOverride");  // executables in the override folder
    QTest::addColumn<QStringList>("found");       // "id=folder/name", folder {PATH} or {OVERRIDE}

    QTest::newRow("nothing installed")
        << QStringList() << QStringList() << QStringList() << QStringList();
    QTest::newRow("vlc") << QStringList{"vlc"} << QStringList() << QStringList()
                         << QStringList{"1={PATH}/vlc"};
    QTest::newRow("both players") << QStringList{"vlc", "mpc-hc"} << QStringList() << QStringList()
                                  << QStringList{"1={PATH}/vlc", "2={PATH}/mpc-hc"};
    QTest::newRow("a file that can't run is no player")
        << QStringList() << QStringList{"vlc"} << QStringList() << QStringList();
    QTest::newRow("other names are not players")
        << QStringList{"vlc.exe", "KMPlayer", "mpc-hc64.exe"} << QStringList() << QStringList()
        << QStringList();
    // vlc is runnable on PATH, yet only the override's mpc-hc is expected. Once the variable is
    // set, PATH is not searched at all.
    QTest::newRow("the override replaces PATH")
        << QStringList{"vlc"} << QStringList() << QStringList{"mpc-hc"}
        << QStringList{"2={OVERRIDE}/mpc-hc"};
}

void TestMediaPlayer::findPlayerPath() {
    QFETCH(QStringList, onPath);
    QFETCH(QStringList, notRunnable);
    QFETCH(QStringList, inOverride);
    QFETCH(QStringList, found);

    QTemporaryDir pathFolder;
    QTemporaryDir overrideFolder;
    for (const QString& name : onPath)
        makeExecutable(pathFolder.filePath(name));
    for (const QString& name : notRunnable)
        makeExecutable(pathFolder.filePath(name), false);
    for (const QString& name : inOverride)
        makeExecutable(overrideFolder.filePath(name));
    // PATH holds only the temporary folder, so players installed elsewhere on the machine cannot
    // show up in the result.
    EnvironmentValue path("PATH", QFile::encodeName(pathFolder.path()));
    // The override variable is set only for rows with override entries. Its value starts with a
    // folder that does not exist, so the lookup must skip a missing entry to reach overrideFolder.
    std::unique_ptr<EnvironmentValue> override;
    if (!inOverride.isEmpty())
        override = std::make_unique<EnvironmentValue>(
            kPlayerSearchPathVariable, "/nonexistent:" + QFile::encodeName(overrideFolder.path()));

    QStringList got;
    // QMap iterates in key order, so ids come out ascending, matching the order of the "found"
    // entries, where "1=" comes before "2=".
    const PlayerMap players = ::findPlayerPath();
    for (auto it = players.begin(); it != players.end(); ++it)
        got << QStringLiteral("%1=%2").arg(int(it.key())).arg(it.value());
    QStringList expected;
    // entry is a copy because QString::replace changes the string in place, and the fetched list
    // must stay as it is.
    for (QString entry : found)
        expected << entry.replace("{OVERRIDE}", overrideFolder.path())
                        .replace("{PATH}", pathFolder.path());
    QCOMPARE(got, expected);
}

void TestMediaPlayer::startPlayerArguments_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QStringList>("arguments");
    // The space in the name checks that each path stays a single argument rather than being split.
    const QString media = QStringLiteral("/tmp/Phim hay.mkv");
    const QString sub = QStringLiteral("/tmp/Phim hay.srt");
    QTest::newRow("VLC") << 1 << QString() << QStringList{media};
    QTest::newRow("VLC with subtitle") << 1 << sub << QStringList{media, "--sub-file", sub};
    QTest::newRow("MPC-HC") << 2 << QString() << QStringList{media};
    QTest::newRow("MPC-HC with subtitle") << 2 << sub << QStringList{media, "/sub", sub};
    // Id 3 drops the subtitle, so only the media path is expected even though a subtitle is
    // passed.
    QTest::newRow("KMPlayer takes no subtitle") << 3 << sub << QStringList{media};
}

void TestMediaPlayer::startPlayerArguments() {
    QFETCH(int, id);
    QFETCH(QString, subtitle);
    QFETCH(QStringList, arguments);
    // The recording actions note calls without running anything. startPlayer must still report
    // true and make exactly one detached start.
    platform::RecordingSystemActions actions;
    MediaPlayerInfo player{MEDIAPLAYER_ID(id), QStringLiteral("label"),
                           QStringLiteral("/opt/player dir/player")};
    QVERIFY(player.startPlayer(QStringLiteral("/tmp/Phim hay.mkv"), subtitle));
    const auto calls = actions.calls();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.at(0).kind, QStringLiteral("detached"));
    QCOMPARE(calls.at(0).program, player.path);
    QCOMPARE(calls.at(0).arguments, arguments);
}

// For KMPlayer the callback runs once, synchronously, with false. No dialog, download request or
// program run follows.
void TestMediaPlayer::uninstallablePlayerFailsAtOnce() {
    platform::RecordingSystemActions actions;
    QWidget parent;
    int calls = 0;
    bool outcome = true;
    ::installPlayer(
        MEDIAPLAYER_KMPLAYER, [&](bool ok) { ++calls, outcome = ok; }, &parent);
    QCOMPARE(calls, 1);
    QVERIFY(!outcome);
    QVERIFY(parent.findChildren<QDialog*>().isEmpty());
    QCOMPARE(fixture.service().requests().size(), std::size_t(0));
    QVERIFY(actions.calls().isEmpty());
}

// A link the toolkit opens (a label's, QDesktopServices) starts its program through the
// program's own way, which hands it none of our descriptors; without the opener the
// toolkit would start xdg-open itself.
void TestMediaPlayer::toolkitLinksStartAsEveryProgramDoes() {
    platform::RecordingSystemActions actions;
    {
        LinkOpener opener;
        // The expected list shows the https link going out percent-encoded (non-ASCII letters and
        // spaces), while the local file URL keeps its space.
        QVERIFY(QDesktopServices::openUrl(QUrl("https://www.localhost/trợ giúp?a=b c")));
        QVERIFY(QDesktopServices::openUrl(QUrl::fromLocalFile("/tmp/Phim hay/a.mkv")));
        QVERIFY(QDesktopServices::openUrl(QUrl("mailto:?subject=Phim")));
    }
    const auto calls = actions.calls();
    QCOMPARE(calls.size(), 3);
    QStringList opened;
    for (const auto& call : calls) {
        QCOMPARE(call.kind, QStringLiteral("detached"));
        QCOMPARE(call.program, QStringLiteral("xdg-open"));
        opened << call.arguments;
    }
    QCOMPARE(opened, (QStringList{"https://www.localhost/tr%E1%BB%A3%20gi%C3%BAp?a=b%20c",
                                  "file:///tmp/Phim hay/a.mkv", "mailto:?subject=Phim"}));
}

void TestMediaPlayer::installPlayer_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("starts");
    QTest::addColumn<bool>("outcome");
    // These silent-install arguments are shared by the two VLC rows.
    const QStringList vlc{"/S", "/NCRC", "/L=1033"};
    QTest::newRow("VLC") << 1 << "/file/VLCSETUP0001"
                         << "player_VLC_setup_brisko" << vlc << true << true;
    QTest::newRow("MPC-HC") << 2 << "/file/MPCSETUP0001"
                            << "player_MPC_setup_brisko" << QStringList{"/SILENT"} << true << true;
    // The download still happens once and the file keeps its name. Only the run is skipped, and
    // the outcome must be false.
    QTest::newRow("installer can't start") << 1 << "/file/VLCSETUP0001"
                                           << "player_VLC_setup_brisko" << vlc << false << false;
}

void TestMediaPlayer::installPlayer() {
    QFETCH(int, id);
    QFETCH(QString, link);
    QFETCH(QString, name);
    QFETCH(QStringList, arguments);
    QFETCH(bool, starts);
    QFETCH(bool, outcome);

    InspectingActions actions;
    actions.runIt = starts;
    QWidget parent;
    // These are atomics because the callback may run on another thread. result starts as the
    // opposite of the expected outcome, so a callback that never sets it fails the comparison.
    std::atomic<int> calls{0};
    std::atomic<bool> result{!outcome};
    ::installPlayer(
        MEDIAPLAYER_ID(id),
        [&](bool ok) {
            result = ok;
            ++calls;
        },
        &parent);
    // Waits up to 20 s for the callback, which comes only after the download and the run.
    QTRY_COMPARE_WITH_TIMEOUT(calls.load(), 1, 20000);
    QCOMPARE(result.load(), outcome);
    // Exactly one request reaches the row's link, so the installer is not downloaded twice.
    QCOMPARE(fixture.service().requests().forPath(link.toStdString()).size(), std::size_t(1));

    QMutexLocker lock(&actions.mutex);
    QCOMPARE(QFileInfo(actions.program).absolutePath(), platform::privateTempFolder());
    QCOMPARE(QFileInfo(actions.program).fileName(), name);
    QCOMPARE(actions.arguments, arguments);
    // Runnable by its owner only, and exactly what the service sent.
    const QFile::Permissions ownerGroupOther(0x7077);
    QCOMPARE(actions.permissions & ownerGroupOther,
             QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(actions.content, QByteArray::fromStdString(devservice::setupProgram()));
    // Holds for both rows: the setup file is gone even when it could not be started.
    QVERIFY(!QFile::exists(actions.program));
    // The download dialog is gone as well.
    QTRY_VERIFY(parent.findChildren<QDialog*>().isEmpty());
}

void TestMediaPlayer::failedDownloadRunsNothing() {
    // The next request to the VLC link gets a 404, after which installPlayer must report false
    // without running anything.
    fixture.service().faults().next("/file/VLCSETUP0001",
                                    devservice::Fault::status(404, "gone", "text/html"));
    platform::RecordingSystemActions actions;
    QWidget parent;
    int calls = 0;
    bool outcome = true;
    ::installPlayer(
        MEDIAPLAYER_VLC, [&](bool ok) { ++calls, outcome = ok; }, &parent);
    QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 20000);
    QVERIFY(!outcome);
    QVERIFY(actions.calls().isEmpty());
}

// QTEST_MAIN builds a full application object, which the QWidget parents and the download dialogs
// need.
QTEST_MAIN(TestMediaPlayer)
#include "test_mediaplayer.moc"
