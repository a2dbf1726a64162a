/*
 * Tests where the program keeps its per-transfer history files and a few platform helpers. An
 * installed copy, one whose Path setting names the running program, keeps the lists in the
 * per-user data folder and takes over a legacy file left beside the program. A portable copy keeps
 * them beside the program, unless that folder is not writable or root runs it from another user's
 * folder. init builds a fresh program folder and wipes the data folder and the Path setting before
 * each test. cleanup drops the path and writability overrides so no test inherits another's.
 */
#include "core/localpaths.h"
#include "platform/settingskeys.h"
#include "platform/settingsstore.h"
#include "platform/userfolders.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

class TestLocalPaths : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void installedCopy_data();
    void installedCopy();
    void installedCopyTakesOverLegacyFile_data();
    void installedCopyTakesOverLegacyFile();
    void portableCopyKeepsFilesBesideProgram();
    void readOnlyPortableCopyUsesDataFolder();
    void readOnlyProgramFolderForReal();
    void rootKeepsNoListsInAnotherUsersFolder();
    void testProgramsKeepTheirListsApart();
    void wrappers();

private:
    // Owns the temporary tree holding the program folder; resetting it in init removes the
    // previous test's tree and gives each test an empty one.
    QScopedPointer<QTemporaryDir> m_tree;
    // Path of the small file the library is told is the running program, through
    // setProgramFilePathOverride.
    QString m_program;
    // The per-user application data folder, fixed once in initTestCase from the organization and
    // application names.
    QString m_dataFolder;
};

namespace {

// Removes the key first, so an invalid QVariant leaves the setting absent rather than stored as
// empty. QVERIFY inside a void helper returns from the helper only, after recording the failure.
void setPathSetting(const QVariant& value) {
    SettingsStore store;
    store.remove(SettingsKeys::Path);
    if (value.isValid())
        store.setValue(SettingsKeys::Path, value);
    QVERIFY(store.sync());
}

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// An unopenable file reads as "<missing>", so comparisons can tell a missing file from an empty
// one; the data tables use the same marker.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

void TestLocalPaths::initTestCase() {
    QCoreApplication::setOrganizationName("Brisko");
    QCoreApplication::setApplicationName("Brisko Tool");
    m_dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // The data folder must lie under XDG_DATA_HOME, so the recursive removal in init only acts
    // inside the run's own data home.
    QCOMPARE(m_dataFolder, qEnvironmentVariable("XDG_DATA_HOME") + "/Brisko/Brisko Tool");
}

// A program folder of its own per test, and no data folder yet (as on a first run).
void TestLocalPaths::init() {
    m_tree.reset(new QTemporaryDir);
    QVERIFY(m_tree->isValid());
    // A program folder with non-ASCII characters in its name, so every path the library builds
    // from it passes through file name encoding.
    QVERIFY(QDir().mkpath(m_tree->filePath("Chương trình")));
    m_program = m_tree->filePath("Chương trình/briskotool");
    writeFile(m_program, "#!");
    // From here on the library treats m_program as the running program, and its folder as the
    // program folder.
    platform::setProgramFilePathOverride(m_program);
    QDir(m_dataFolder).removeRecursively();
    // With no data folder and no Path setting, each test starts as a first run of a portable copy.
    setPathSetting(QVariant());
}

void TestLocalPaths::cleanup() {
    // Clearing both overrides lets later tests and testProgramsKeepTheirListsApart see the real
    // executable and the real writability check.
    platform::setProgramFilePathOverride(QString());
    platform::setWritableFolderCheck(nullptr);
}

void TestLocalPaths::installedCopy_data() {
    QTest::addColumn<QString>("form"); // how the setting spells the program path
    QTest::addColumn<bool>("installed");
    // Only a present, non-empty value naming this program counts as installed, whatever its letter
    // case, slash direction or surrounding blanks.
    QTest::newRow("missing") << "missing" << false;
    QTest::newRow("empty") << "empty" << false;
    QTest::newRow("same") << "same" << true;
    QTest::newRow("other letter case") << "upper" << true;
    QTest::newRow("backslashes") << "backslashes" << true;
    QTest::newRow("surrounding blanks") << "blanks" << true;
    QTest::newRow("another program") << "other" << false;
}

void TestLocalPaths::installedCopy() {
    QFETCH(QString, form);
    QFETCH(bool, installed);
    const QMap<QString, QVariant> values{{"missing", QVariant()},
                                         {"empty", QString("")},
                                         {"same", m_program},
                                         {"upper", m_program.toUpper()},
                                         {"backslashes", QString(m_program).replace('/', '\\')},
                                         {"blanks", "  " + m_program + "\t"},
                                         {"other", QString("/opt/brisko/briskotool")}};
    // QMap::value returns an invalid QVariant for the "missing" form, which setPathSetting leaves
    // unstored.
    setPathSetting(values.value(form));
    QCOMPARE(isInstalledCopy(), installed);
}

void TestLocalPaths::installedCopyTakesOverLegacyFile_data() {
    QTest::addColumn<QByteArray>("legacy");  // "" = no legacy file
    QTest::addColumn<QByteArray>("current"); // "<missing>" = no current file
    QTest::addColumn<QByteArray>("expected");
    // The current list wins only when it is non-empty; an empty one is replaced by the legacy
    // file's content.
    QTest::newRow("legacy only, first run")
        << QByteArray("old") << QByteArray("<missing>") << QByteArray("old");
    QTest::newRow("non-empty list wins")
        << QByteArray("old") << QByteArray("new") << QByteArray("new");
    QTest::newRow("empty list replaced") << QByteArray("old") << QByteArray() << QByteArray("old");
    QTest::newRow("nothing to take over")
        << QByteArray() << QByteArray("<missing>") << QByteArray("<missing>");
}

void TestLocalPaths::installedCopyTakesOverLegacyFile() {
    QFETCH(QByteArray, legacy);
    QFETCH(QByteArray, current);
    QFETCH(QByteArray, expected);
    setPathSetting(m_program);
    // For id 123 the legacy file is download.123.tmp beside the program, and the current one is
    // history.dl.123.xml in the data folder.
    const QString legacyPath = QFileInfo(m_program).absolutePath() + "/download.123.tmp";
    const QString currentPath = m_dataFolder + "/history.dl.123.xml";
    if (!legacy.isEmpty())
        writeFile(legacyPath, legacy);
    if (current != "<missing>") {
        // The data folder is made only when a current file is written, so the first row checks
        // that the call itself creates it.
        QVERIFY(QDir().mkpath(m_dataFolder));
        writeFile(currentPath, current);
    }
    // Asking for the path performs the takeover as a side effect. The legacy file is gone
    // afterwards in every row, even when the non-empty current list was kept.
    QCOMPARE(downloadHistoryFilePath(123), currentPath);
    QVERIFY(QFileInfo(m_dataFolder).isDir());
    QCOMPARE(readFile(currentPath), expected);
    QVERIFY(!QFile::exists(legacyPath));
}

void TestLocalPaths::portableCopyKeepsFilesBesideProgram() {
    const QString folder = QFileInfo(m_program).absolutePath();
    writeFile(folder + "/upload.77.tmp", "old");
    // No Path setting makes this a portable copy. The legacy upload file beside it is neither
    // moved nor changed, and no data folder is made.
    QCOMPARE(uploadHistoryFilePath(77), folder + "/history.ul.77.xml");
    // A negative id is written into the name as it stands: -5 gives history.dl.-5.xml.
    QCOMPARE(downloadHistoryFilePath(-5), folder + "/history.dl.-5.xml");
    QCOMPARE(readFile(folder + "/upload.77.tmp"), QByteArray("old")); // left alone
    QVERIFY(!QFileInfo::exists(m_dataFolder));
}

void TestLocalPaths::readOnlyPortableCopyUsesDataFolder() {
    const QString folder = QFileInfo(m_program).absolutePath();
    QStringList asked;
    // The check records each folder it is asked about and calls none writable. The last comparison
    // proves the program folder was the only one asked.
    platform::setWritableFolderCheck([&](const QString& f) {
        asked << f;
        return false;
    });
    QCOMPARE(downloadHistoryFilePath(9), m_dataFolder + "/history.dl.9.xml");
    QVERIFY(QFileInfo(m_dataFolder).isDir());
    // The histories hold file passwords: the folder made for them is its owner's alone.
    // (Owner, group and others; the "user" bits mirror whichever applies to us.)
    QCOMPARE(int(QFileInfo(m_dataFolder).permissions() & 0x7077),
             int(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QCOMPARE(asked, QStringList{folder});
}

void TestLocalPaths::readOnlyProgramFolderForReal() {
    if (geteuid() == 0)
        QSKIP("running as root: a read-only folder is still writable, so the real check "
              "can't be shown here (readOnlyPortableCopyUsesDataFolder covers the rule)");
    const QByteArray folder = QFile::encodeName(QFileInfo(m_program).absolutePath());
    // 0555 takes away write permission. It is restored before the comparison, so a failing
    // QCOMPARE does not leave a folder the temporary tree cannot remove.
    QVERIFY(chmod(folder.constData(), 0555) == 0);
    const QString path = uploadHistoryFilePath(4);
    chmod(folder.constData(), 0755);
    QCOMPARE(path, m_dataFolder + "/history.ul.4.xml");
}

// Root may write anywhere, but a portable copy it runs from a folder of another user's (CI's
// root pass runs the user's build tree) keeps its lists in root's own data folder; one in
// root's own folder keeps them beside the program.
void TestLocalPaths::rootKeepsNoListsInAnotherUsersFolder() {
    if (geteuid() != 0)
        QSKIP("only root may write into another user's folder");
    const QString folder = QFileInfo(m_program).absolutePath();
    // Owned by root, the folder holds the lists itself.
    QCOMPARE(transferListsFolder(), folder);
    // The folder passes to uid 1234. Both results are taken before ownership goes back to root,
    // which happens ahead of the comparisons so a failure leaves nothing chowned.
    QCOMPARE(chown(QFile::encodeName(folder).constData(), 1234, 1234), 0);
    const QString lists = transferListsFolder();
    const QString history = downloadHistoryFilePath(7);
    QCOMPARE(chown(QFile::encodeName(folder).constData(), 0, 0), 0);
    QCOMPARE(lists, m_dataFolder);
    QCOMPARE(history, m_dataFolder + "/history.dl.7.xml");
}

// A portable copy keeps its transfer lists beside the program. The test runner
// (isolated-run) runs each test program from a folder of its own, inside the private folder
// its settings live in, so that programs run side by side never write one list.
void TestLocalPaths::testProgramsKeepTheirListsApart() {
    // Without the override the real executable's folder is the program folder.
    platform::setProgramFilePathOverride(QString());
    // The runner's scratch folder is the parent of XDG_CONFIG_HOME, named with the runner's
    // prefix; any other parent means a run by hand.
    const QString scratch = QFileInfo(qEnvironmentVariable("XDG_CONFIG_HOME")).absolutePath();
    if (!QFileInfo(scratch).fileName().startsWith(QLatin1String("brisko-test.")))
        QSKIP("run by hand, not by the test runner");
    const QString folder = platform::programFolder();
    QVERIFY2(folder.startsWith(scratch + QLatin1Char('/')), qPrintable(folder));
    // The program's folder holds only the test executable itself, so no other test program shares
    // it.
    QCOMPARE(QDir(folder).entryList(QDir::Files),
             QStringList{QFileInfo(QCoreApplication::applicationFilePath()).fileName()});
    QCOMPARE(QFileInfo(downloadHistoryFilePath(1001)).absolutePath(), folder);
}

void TestLocalPaths::wrappers() {
    const QString temp = tempFolder();
    // One temp folder per effective uid: uid 1000 gets tempPath followed by the shown name and
    // "-1000".
    QCOMPARE(temp, QDir::tempPath() + QString("/briskotool-%1").arg(geteuid()));
    QVERIFY(QFileInfo(temp).isDir());

    QVERIFY(fileSystemName(QFile::encodeName(temp).toStdString()) != "unknown");
    qint64 total = 0, free = 0;
    QVERIFY(getDiskSpace(temp, total, free) && total > 0);

    const QString entry = qEnvironmentVariable("XDG_CONFIG_HOME") + "/autostart/briskotool.desktop";
    // With false the entry is written, quoting the program path in its Exec line. With true it is
    // removed, and removing an entry that is absent still succeeds.
    QVERIFY(setAutoStart(m_program, false));
    QVERIFY(readFile(entry).contains("Exec=\"" + m_program.toUtf8() + "\"\n"));
    QVERIFY(setAutoStart(m_program, true));
    QVERIFY(!QFile::exists(entry));
    QVERIFY(setAutoStart(m_program, true));
}

// Runs the tests with a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestLocalPaths)
#include "test_localpaths.moc"
