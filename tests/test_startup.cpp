// Start-up: the start-up message, the hand-over as a start runs it, what the boxes of a
// start that cannot run say, the proxy and translation set-up, and what the main window
// keeps before the login. Real copies of briskotool meet in test_startcopies.
#include "app/startup.h"
#include "core/ruridudi.h"
#include "mainwindow/dialogoption.h"
#include "mainwindow/loginform.h"
#include "mainwindow/mainform.h"
#include "mainwindow/settingssavereport.h"
#include "platform/hostconfig.h"
#include "platform/settingsfile.h"
#include "platform/settingskeys.h"
#include "platform/settingsstore.h"
#include "platform/singleinstance.h"
#include "platform/userfolders.h"
#include "platform/usertext.h"
#include "platform/writefailure.h"
#include "tests/support/anotheruser.h"
#include "tests/support/devservicefixture.h"
#include "tests/support/environmentvalue.h"
#include "tests/support/fullfilesystem.h"
#include "tests/support/scripteduserprompt.h"
#include "tools/devservice/demoaccount.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <future>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// The data folder, where in-process copies keep their locks: made here, so that a test
// function run alone finds it as one run after others does.
QString dataFolder() {
    const QString folder = platform::userDataFolder();
    QDir().mkpath(folder);
    return folder;
}

// Every match of a pattern in a text, sorted, so that word order may change.
QStringList matches(const QRegularExpression& pattern, const QString& text) {
    QStringList found;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    found.sort();
    return found;
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void startupMessage_data();
    void startupMessage();
    void handOverToNobodyGoesOnAtOnce();
    void handOverRetriesWithinItsBudget();
    void handOverWaitsForACopyThatEnds_data();
    void handOverWaitsForACopyThatEnds();
    void handOverTakesOverFromACopyThatEnds();
    void aWaitingStartWaitsUntilTheUserStops();
    void lockFailureSaysWhatFitsItsReason_data();
    void lockFailureSaysWhatFitsItsReason();
    void lockFailureReasonIsInTheUsersLanguage();
    void boxesOfAHolderSayWhatCannotBeDoneInEnglish();
    void boxesSayWhatIsKnown_data();
    void boxesSayWhatIsKnown();
    void commandsInBoxesAreQuotedForTheShell_data();
    void commandsInBoxesAreQuotedForTheShell();
    void proxyChoice_data();
    void proxyChoice();
    void translation_data();
    void translation();
    void everyTextIsTranslated_data();
    void everyTextIsTranslated();
    void messagesBeforeLoginAreKept();
    void loginHandsTheKeptLinksOver();
    void anotherUsersSettingsAreToldOnceARun_data();
    void anotherUsersSettingsAreToldOnceARun();
    void aSettingsSaveThatFailsSaysWhereAndWhatToDo_data();
    void aSettingsSaveThatFailsSaysWhereAndWhatToDo();

private:
    DevServiceFixture fixture;
};

void TestStartup::initTestCase() {
    // What the login reaches is the stand-in, never the real hosts.
    QVERIFY(fixture.start());
}

void TestStartup::startupMessage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing") << QStringList() << "";
    QTest::newRow("links") << QStringList{"-d", "L1", "L2"} << "-d|L1|L2";
    QTest::newRow("only -d") << QStringList{"-d"} << "-d";
    QTest::newRow("-d not first: all paths")
        << QStringList{"phim.mkv", "-d"} << "/home/u/phim.mkv|/home/u/-d";
    QTest::newRow("-D is a path") << QStringList{"-D"} << "/home/u/-D";
    QTest::newRow("one folder up") << QStringList{"../x/phim.mkv"} << "/home/x/phim.mkv";
    QTest::newRow("absolute, cleaned") << QStringList{"/srv/./a/../b c.txt"} << "/srv/b c.txt";
    QTest::newRow("UTF-8 names") << QStringList{"Phim Việt.mkv", "ảnh"}
                                 << "/home/u/Phim Việt.mkv|/home/u/ảnh";
    QTest::newRow("links keep their text") << QStringList{"-d", "https://www.localhost/file/Ă|B"}
                                           << "-d|https://www.localhost/file/Ă|B";
}

void TestStartup::startupMessage() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QCOMPARE(startup::buildStartupMessage(arguments, QStringLiteral("/home/u")), message);
}

void TestStartup::handOverToNobodyGoesOnAtOnce() {
    SingleInstance only(QStringLiteral("alone"));
    const startup::HandOver result = startup::handOver(only, QStringLiteral("-d|L1"));
    QVERIFY(!result.otherCopyRuns);
    QCOMPARE(result.attempts, 0);
}

void TestStartup::handOverRetriesWithinItsBudget() {
    // A copy that holds the lock but doesn't listen (yet): the message can't go anywhere.
    QLockFile held(dataFolder() + QStringLiteral("/silent.lock"));
    QVERIFY(held.tryLock(0));

    SingleInstance later(QStringLiteral("silent"));
    // A pause is never shorter than asked, so a slow machine makes fewer attempts, never
    // more; the first attempt has most of the budget to end in.
    const startup::HandOver result = startup::handOver(later, QStringLiteral("x"), 3000, 150, 3000);
    QVERIFY(result.otherCopyRuns);
    QVERIFY(!result.delivered);
    QVERIFY2(result.attempts >= 2 && result.attempts <= 21,
             qPrintable(QString::number(result.attempts)));
}

// A later copy hands over while the running one ends: the call reaches it, but it lets go
// of its lock instead of answering. The later copy then is the running one.
void TestStartup::handOverTakesOverFromACopyThatEnds() {
    const QString folder = dataFolder();
    QLockFile held(folder + QStringLiteral("/ending.lock"));
    QVERIFY(held.tryLock(0));
    const QString socketPath = folder + QStringLiteral("/ending.socket");
    QLocalServer::removeServer(socketPath);
    std::promise<bool> listening;
    std::thread ending([&] {
        QLocalServer server;
        listening.set_value(server.listen(socketPath));
        if (!server.waitForNewConnection(30000))
            return;
        QLocalSocket* call = server.nextPendingConnection();
        server.close();
        held.unlock();
        call->abort();
    });
    QVERIFY(listening.get_future().get());
    SingleInstance later(QStringLiteral("ending"));
    QVERIFY(later.isRunning());
    // The call ends when the copy hangs up, long before the budget.
    const startup::HandOver result = startup::handOver(later, QStringLiteral("x"), 60000, 100);
    ending.join();
    QVERIFY(!result.delivered);
    QVERIFY(!result.otherCopyRuns);
    QCOMPARE(result.attempts, 1);
    QVERIFY(!later.isRunning());
    QVERIFY(SingleInstance(QStringLiteral("ending")).isRunning());
}

void TestStartup::handOverWaitsForACopyThatEnds_data() {
    QTest::addColumn<bool>("saysItEnds");
    QTest::newRow("a copy that said it ends") << true;
    // Not listening (yet, or any more: its sockets were removed) and not ending: nothing
    // says it ever lets go.
    QTest::newRow("a copy that listens nowhere") << false;
}

// A copy that ends has said so, stopped listening, and lets go of its lock only once its
// files are written, which may take longer than a hand-over's budget: a later start waits
// for it and runs, rather than telling of a copy that takes no message. A copy that said
// nothing is tried for the budget only, and no waiting window is shown for it.
void TestStartup::handOverWaitsForACopyThatEnds() {
    QFETCH(bool, saysItEnds);
    const QString id = QStringLiteral("writing-%1").arg(saysItEnds);
    // A copy that said it ends, or a holder of the lock that listens nowhere.
    std::unique_ptr<SingleInstance> ending;
    QLockFile silent(dataFolder() + QLatin1Char('/') + id + QStringLiteral(".lock"));
    if (saysItEnds) {
        ending = std::make_unique<SingleInstance>(id);
        QVERIFY(!ending->isRunning());
        ending->stopListening();
    } else {
        QVERIFY(silent.tryLock(0));
    }
    SingleInstance later(id);
    QVERIFY(later.isRunning());
    QCOMPARE(later.runningCopyEnds(), saysItEnds);
    // It ends once the start has waited past its budget.
    int pauses = 0;
    const startup::HandOver result =
        startup::handOver(later, QStringLiteral("x"), 200, 50, 600000, [&](int pauseMs) {
            QThread::msleep(static_cast<unsigned long>(pauseMs));
            if (++pauses == 10)
                ending.reset();
            return true;
        });
    QVERIFY(!result.delivered);
    if (saysItEnds) {
        QCOMPARE(pauses, 10);
        QVERIFY(!result.otherCopyRuns);
        QVERIFY(!later.isRunning());
    } else {
        QCOMPARE(pauses, 0);
        QVERIFY(result.otherCopyRuns);
    }
}

// While its window shows, a start waits for an ending copy as long as that takes, past
// the wait of a start that shows nothing; "Hủy" in the window ends the wait, and the start.
void TestStartup::aWaitingStartWaitsUntilTheUserStops() {
    dataFolder();
    SingleInstance ending(QStringLiteral("waiting"));
    QVERIFY(!ending.isRunning());
    ending.stopListening();
    SingleInstance later(QStringLiteral("waiting"));
    QVERIFY(later.isRunning());
    startup::EndingCopyNotice notice;
    int pauses = 0;
    QElapsedTimer waited;
    waited.start();
    const startup::HandOver result =
        startup::handOver(later, QStringLiteral("x"), 100, 20, 100, [&](int pauseMs) {
            const bool waits = notice(pauseMs);
            if (++pauses == 20) {
                for (QWidget* top : QApplication::topLevelWidgets()) {
                    auto* shown = qobject_cast<QMessageBox*>(top);
                    if (shown && shown->isVisible() && !shown->buttons().isEmpty())
                        shown->buttons().first()->click();
                }
            }
            return waits;
        });
    QVERIFY(result.cancelled);
    QVERIFY(!result.delivered);
    QCOMPARE(pauses, 21);
    QVERIFY(waited.elapsed() > 100);
}

void TestStartup::lockFailureSaysWhatFitsItsReason_data() {
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("mend");
    // Each reason of one of the folders listed says which one.
    QTest::newRow("a full disk") << int(ENOSPC) << "Ổ đĩa chứa thư mục /tmp/briskotool-7 đã đầy."
                                 << "Hãy giải phóng chỗ trống trên ổ đĩa đó.";
    // A quota reached is no full disk.
    QTest::newRow("a quota reached")
        << int(EDQUOT)
        << "Bạn đã dùng hết hạn mức dung lượng (quota) của mình trên ổ đĩa chứa thư mục "
           "/tmp/briskotool-7."
        << "Hãy xóa bớt tập tin của bạn trên ổ đĩa đó";
    QTest::newRow("a read-only disk")
        << int(EROFS) << "Ổ đĩa chứa thư mục /tmp/briskotool-7 chỉ cho phép đọc."
        << "Hãy cho phép ghi vào ổ đĩa đó";
    QTest::newRow("no permission")
        << int(EACCES) << "Bạn không có quyền ghi vào thư mục /tmp/briskotool-7."
        << "Hãy kiểm tra quyền ghi của thư mục đó.";
    // In the program's language, not the system's "No locks available".
    QTest::newRow("no locks")
        << int(ENOLCK) << "Hệ thống tệp chứa thư mục /tmp/briskotool-7 không hỗ trợ khóa tệp."
        << "Hãy bật dịch vụ khóa tệp";
    // Another start kept changing what stood at the lock's path.
    QTest::newRow("changed meanwhile")
        << int(EAGAIN) << "Một lần khởi động khác đang thay chỗ của tệp khóa."
        << "Hãy đợi một lát.";
    QTest::newRow("no descriptor left") << int(EMFILE) << "Đã có quá nhiều tệp đang mở."
                                        << "Hãy đóng bớt chương trình khác";
    QTest::newRow("a folder that cannot be made")
        << int(ENOENT) << "Thư mục /tmp/briskotool-7 không có và không tạo được."
        << "Hãy kiểm tra thư mục đó";
    QTest::newRow("a disk error")
        << int(EIO) << "Ổ đĩa chứa thư mục /tmp/briskotool-7 báo lỗi khi đọc hoặc ghi."
        << "Hãy kiểm tra ổ đĩa đó";
    // Named by the system's name for it, never in the system's English words.
    QTest::newRow("anything else: the system's name for it")
        << int(EBADMSG)
        << "Hệ thống báo lỗi EBADMSG (số " + QString::number(EBADMSG) +
               ") khi ghi vào thư mục /tmp/briskotool-7."
        << "Hãy kiểm tra thư mục đó";
}

// The box of a start that could make no lock anywhere names the folders, says why, in which
// of them, and what mends that reason: a full disk is not a permission problem, nor a quota.
void TestStartup::lockFailureSaysWhatFitsItsReason() {
    QFETCH(int, error);
    QFETCH(QString, reason);
    QFETCH(QString, mend);
    ScriptedUserPrompt prompt;
    prompt.answer(QMessageBox::Ok);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^cannot run: ")));
    startup::tellLockFailure({QStringLiteral("/home/u/data"), QStringLiteral("/tmp/briskotool-7")},
                             error, QStringLiteral("/tmp/briskotool-7"));
    QCOMPARE(prompt.asked().size(), 1);
    const QString text = prompt.asked().first().text;
    QVERIFY2(text.contains(QStringLiteral("/home/u/data\n/tmp/briskotool-7\n")), qPrintable(text));
    QVERIFY2(text.contains(reason) && text.contains(mend), qPrintable(text));
    QVERIFY2(text.endsWith(QStringLiteral(" Sau đó, hãy mở lại chương trình.")), qPrintable(text));
    QCOMPARE(text.contains(QStringLiteral("quyền ghi")), error == EACCES);
    QCOMPARE(text.contains(QStringLiteral("đã đầy")), error == ENOSPC);
    QVERIFY2(!text.contains(qt_error_string(error)), qPrintable(text));
}

// In another language the reason is in that language too, not the system's English.
void TestStartup::lockFailureReasonIsInTheUsersLanguage() {
    QTranslator japanese;
    QVERIFY(japanese.load(QFileInfo(QStringLiteral(BRISKOTOOL_PATH)).absolutePath() +
                          QStringLiteral("/lang/brisko_ja.qm")));
    QCoreApplication::installTranslator(&japanese);
    QStringList texts;
    for (const int error : {EAGAIN, EBADMSG, ENOSPC, EDQUOT, EROFS, EACCES, ENOLCK, ENOENT, EIO}) {
        ScriptedUserPrompt prompt;
        prompt.answer(QMessageBox::Ok);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^cannot run: ")));
        startup::tellLockFailure({QStringLiteral("/home/u/data")}, error,
                                 QStringLiteral("/home/u/data"));
        const QString text = prompt.asked().value(0).text;
        if (text.contains(qt_error_string(error)) || text.contains(QStringLiteral("Hệ thống")) ||
            text.contains(QStringLiteral("Một lần")) || text.contains(QStringLiteral("Ổ đĩa")) ||
            text.contains(QStringLiteral("Hãy")) || text.contains(QStringLiteral("thư mục")) ||
            !text.contains(QStringLiteral("/home/u/data")))
            texts << text;
    }
    QCoreApplication::removeTranslator(&japanese);
    QCOMPARE(texts, QStringList());
}

// In English too, a box of a lock held by what cannot be handed anything says that another
// copy cannot be opened (not that another copy "cannot open").
void TestStartup::boxesOfAHolderSayWhatCannotBeDoneInEnglish() {
    QTranslator english;
    QVERIFY(english.load(QFileInfo(QStringLiteral(BRISKOTOOL_PATH)).absolutePath() +
                         QStringLiteral("/lang/brisko_en.qm")));
    QCoreApplication::installTranslator(&english);
    ScriptedUserPrompt prompt;
    prompt.answer(QMessageBox::Ok);
    prompt.answer(QMessageBox::Ok);
    prompt.answer(QMessageBox::Ok);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^cannot run: ")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^cannot run: ")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^cannot run: ")));
    startup::tellLockHeldByProcess(4322, QStringLiteral("/opt/b/briskotool.lock"), 77,
                                   QStringLiteral("flock"));
    startup::tellLockHeldByProcess(4322, QStringLiteral("/opt/b/briskotool.lock"), 0, QString());
    startup::tellAnotherUsersCopy(0, QStringLiteral("/tmp/x.lock"), 77);
    QCoreApplication::removeTranslator(&english);
    QCOMPARE(prompt.asked().size(), 3);
    for (const auto& box : prompt.asked()) {
        QVERIFY2(box.text.contains(QStringLiteral(
                     "so another copy cannot be opened and links cannot be handed to it")),
                 qPrintable(box.text));
    }
}

void TestStartup::boxesSayWhatIsKnown_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("said");
    QTest::addColumn<QStringList>("unsaid");
    // The user's own leftover where the lock's stand-in belongs: not "taken by" the user.
    QTest::newRow("the user's own thing at the lock place")
        << "own leftover" << QStringList{"của chính bạn", "\nrm -rf /tmp/briskotool-7\n"}
        << QStringList{"chiếm trước", "sudo"};
    // A process of another user that is no copy of the program.
    QTest::newRow("another user's process")
        << "process" << QStringList{"người dùng USER", "tiến trình số 77", "\"flock\""}
        << QStringList{"Brisko Tool đang chạy dưới"};
    // A process holds the lock, but none can be named from here: not a copy, nor process 0.
    QTest::newRow("a process that cannot be named")
        << "unnamed" << QStringList{"tệp khóa /opt/b/briskotool.lock", "không xem được"}
        << QStringList{"tiến trình số", "Brisko Tool đang chạy", "USER"};
    // A lock file that cannot be looked into and whose holder cannot be seen.
    QTest::newRow("a holder that cannot be seen")
        << "unseen" << QStringList{"người dùng root", "có thể", "\nsudo rm -f /tmp/x.lock\n"}
        << QStringList{"Brisko Tool đang chạy dưới"};
    QTest::newRow("another user's copy, its process named")
        << "copy" << QStringList{"Brisko Tool đang chạy dưới người dùng root", "tiến trình số 77"}
        << QStringList();
}

// Each box of a start that cannot run says what is known of what holds the lock, and no
// more.
void TestStartup::boxesSayWhatIsKnown() {
    QFETCH(QString, box);
    QFETCH(QStringList, said);
    QFETCH(QStringList, unsaid);
    ScriptedUserPrompt prompt;
    prompt.answer(QMessageBox::Ok);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^cannot run: ")));
    if (box == "own leftover")
        startup::tellStandInTaken(QStringLiteral("/tmp/briskotool-7"), ::geteuid());
    else if (box == "process")
        startup::tellLockHeldByProcess(4322, QStringLiteral("/opt/b/briskotool.lock"), 77,
                                       QStringLiteral("flock"));
    else if (box == "unnamed")
        startup::tellLockHeldByProcess(4322, QStringLiteral("/opt/b/briskotool.lock"), 0,
                                       QString());
    else if (box == "unseen")
        startup::tellHolderUnseen(0, QStringLiteral("/tmp/x.lock"));
    else
        startup::tellAnotherUsersCopy(0, QStringLiteral("/tmp/x.lock"), 77);
    QCOMPARE(prompt.asked().size(), 1);
    const QString text = prompt.asked().first().text;
    for (QString words : qAsConst(said))
        QVERIFY2(text.contains(words.replace(QStringLiteral("USER"), platform::userName(4322))),
                 qPrintable(text));
    for (QString words : qAsConst(unsaid))
        QVERIFY2(!text.contains(words.replace(QStringLiteral("USER"), platform::userName(4322))),
                 qPrintable(text));
}

void TestStartup::commandsInBoxesAreQuotedForTheShell_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("path");
    for (const char* box : {"foreign folder", "lock place taken"}) {
        const QString kind = QString::fromLatin1(box);
        QTest::newRow(qPrintable(kind + ", plain")) << kind << "/home/u/.local/share/Brisko";
        QTest::newRow(qPrintable(kind + ", blanks and Vietnamese"))
            << kind << "/home/u/Tài liệu/Brisko Tool";
        QTest::newRow(qPrintable(kind + ", a double quote")) << kind << "/home/u/a\"b";
        QTest::newRow(qPrintable(kind + ", a dollar and backquotes"))
            << kind << "/home/u/$HOME`id`$(id)";
        QTest::newRow(qPrintable(kind + ", a backslash")) << kind << "/home/u/back\\slash";
        QTest::newRow(qPrintable(kind + ", a single quote")) << kind << "/home/u/it's";
        QTest::newRow(qPrintable(kind + ", a tilde first")) << kind << "~u/x";
    }
}

// The command a box gives to mend a folder (the chown that gives it back) or to clear a
// taken place (the rm) names it as one word of the shell, whatever its characters: copied
// into a shell, it acts on that folder and no other.
void TestStartup::commandsInBoxesAreQuotedForTheShell() {
    QFETCH(QString, box);
    QFETCH(QString, path);
    ScriptedUserPrompt prompt;
    prompt.answer(QMessageBox::Ok);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".")));
    QString command;
    QStringList expected;
    if (box == QLatin1String("foreign folder")) {
        startup::tellForeignFolder(path, ::geteuid() + 1);
        command = QStringLiteral("sudo chown -R ");
        expected = QStringList{platform::userName(::geteuid()), path};
    } else {
        startup::tellStandInTaken(path, ::geteuid() + 1);
        command = QStringLiteral("sudo rm -rf ");
        expected = QStringList{path};
    }
    QCOMPARE(prompt.asked().size(), 1);
    QString line;
    for (const QString& shown : prompt.asked().first().text.split(QLatin1Char('\n'))) {
        if (shown.startsWith(command))
            line = shown.mid(command.size());
    }
    QVERIFY2(!line.isEmpty(), qPrintable(prompt.asked().first().text));
    // The shell's own reading of the words, one a line.
    QProcess shell;
    shell.start(QStringLiteral("sh"),
                {QStringLiteral("-c"),
                 QStringLiteral("set -- ") + line + QStringLiteral("; printf '%s\\n' \"$@\"")});
    QVERIFY(shell.waitForFinished(30000));
    QCOMPARE(QString::fromUtf8(shell.readAllStandardOutput())
                 .split(QLatin1Char('\n'), Qt::SkipEmptyParts),
             expected);
}

void TestStartup::proxyChoice_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QByteArray>("systemProxy"); // http_proxy; null: unset
    QTest::addColumn<QString>("expected");       // "host:port"; empty: toolkit left alone

    const QByteArray unset;
    QTest::newRow("nothing set") << QString() << QString() << QString() << unset << "";
    QTest::newRow("mode not a number") << "x"
                                       << "p.local"
                                       << "80" << unset << "";
    QTest::newRow("system, none there") << "1" << QString() << QString() << unset << "";
    QTest::newRow("system") << "1" << QString() << QString()
                            << QByteArray("http://me:pw@proxy.local:3128/") << "proxy.local:3128";
    QTest::newRow("manual") << "2"
                            << "10.0.0.5"
                            << "8080" << unset << "10.0.0.5:8080";
    QTest::newRow("manual, port not a number") << "2"
                                               << "p.local"
                                               << "x" << unset << "p.local:0";
    QTest::newRow("manual, port cut to 16 bits") << "2"
                                                 << "p.local"
                                                 << "65537" << unset << "p.local:1";
    QTest::newRow("manual, no host") << "2" << QString() << "8080" << unset << "";
    QTest::newRow("another mode") << "3"
                                  << "p.local"
                                  << "80" << unset << "";
}

void TestStartup::proxyChoice() {
    QFETCH(QString, mode);
    QFETCH(QString, host);
    QFETCH(QString, port);
    QFETCH(QByteArray, systemProxy);
    QFETCH(QString, expected);
    EnvironmentValue lower("http_proxy", systemProxy);
    EnvironmentValue upper("HTTP_PROXY", QByteArray());
    SettingsStore settings;
    const std::pair<const char*, QString> values[] = {{SettingsKeys::UseProxy, mode},
                                                      {SettingsKeys::HttpProxy, host},
                                                      {SettingsKeys::HttpPort, port}};
    for (const auto& value : values) {
        if (value.second.isNull())
            settings.remove(value.first);
        else
            settings.setValue(value.first, value.second);
    }

    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    startup::applyProxy(settings);
    const QNetworkProxy proxy = QNetworkProxy::applicationProxy();
    if (expected.isEmpty()) {
        QCOMPARE(proxy.type(), QNetworkProxy::NoProxy); // left as it was
        return;
    }
    QCOMPARE(proxy.type(), QNetworkProxy::HttpProxy);
    QCOMPARE(QStringLiteral("%1:%2").arg(proxy.hostName()).arg(proxy.port()), expected);
}

void TestStartup::translation_data() {
    QTest::addColumn<QString>("language"); // null: the setting is missing
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("text"); // of "Cập nhật đã bị hủy hoặc bị lỗi khi tải về"
    const QString vietnamese = QStringLiteral("Cập nhật đã bị hủy hoặc bị lỗi khi tải về");
    QTest::newRow("missing: Vietnamese") << QString() << true << "brisko_vi.qm" << vietnamese;
    QTest::newRow("empty: Vietnamese") << "" << true << "brisko_vi.qm" << vietnamese;
    QTest::newRow("English") << "brisko_en.qm" << true << "brisko_en.qm"
                             << "The update was canceled or failed to download";
    QTest::newRow("Japanese")
        << "brisko_ja.qm" << true << "brisko_ja.qm"
        << "アップデートはキャンセルされたか、ダウンロード中にエラーが発生しました";
    QTest::newRow("no such file: untranslated")
        << "brisko_xx.qm" << false << "brisko_xx.qm" << vietnamese;
}

void TestStartup::translation() {
    QFETCH(QString, language);
    QFETCH(bool, loaded);
    QFETCH(QString, stored);
    QFETCH(QString, text);
    // The translations are built into lang/ of the program folder.
    platform::setProgramFilePathOverride(QStringLiteral(BRISKOTOOL_PATH));
    SettingsStore settings;
    if (language.isNull())
        settings.remove(SettingsKeys::Language);
    else
        settings.setValue(SettingsKeys::Language, language);

    QTranslator translator;
    QCOMPARE(startup::loadTranslation(translator, settings), loaded);
    QCOMPARE(settings.text(SettingsKeys::Language), stored);
    QCOMPARE(
        QCoreApplication::translate("UpdateHelper", "Cập nhật đã bị hủy hoặc bị lỗi khi tải về"),
        text);
    QCoreApplication::removeTranslator(&translator);
    platform::setProgramFilePathOverride(QString());
}

void TestStartup::everyTextIsTranslated_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("English") << "brisko_en.ts";
    QTest::newRow("Japanese") << "brisko_ja.ts";
}

void TestStartup::everyTextIsTranslated() {
    QFETCH(QString, file);
    QFile ts(QStringLiteral(BRISKO_SOURCE_DIR "/lang/") + file);
    QVERIFY(ts.open(QIODevice::ReadOnly));
    static const QRegularExpression placeholder(QStringLiteral("%\\d+"));
    static const QRegularExpression markup(QStringLiteral("<[^>]*>"));
    QXmlStreamReader xml(&ts);
    QString source;
    bool numerus = false;
    int messages = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            const QString type = xml.attributes().value(QStringLiteral("type")).toString();
            // A text with a count has one translation per plural form.
            QStringList translations;
            if (numerus) {
                while (xml.readNextStartElement())
                    translations << xml.readElementText();
            } else {
                translations << xml.readElementText();
            }
            if (type == QLatin1String("vanished") || type == QLatin1String("obsolete"))
                continue;
            ++messages;
            QVERIFY2(type.isEmpty() && !translations.isEmpty(),
                     qUtf8Printable(QStringLiteral("not translated: ") + source));
            for (const QString& translation : qAsConst(translations)) {
                QVERIFY2(!translation.isEmpty(),
                         qUtf8Printable(QStringLiteral("not translated: ") + source));
                // The translation has the source's placeholders and markup, no more, no less.
                for (const QRegularExpression* pattern : {&placeholder, &markup}) {
                    const QStringList wanted = matches(*pattern, source);
                    const QStringList got = matches(*pattern, translation);
                    const QString why =
                        QStringLiteral("%1 has %2, %3 has %4")
                            .arg(source, wanted.join(' '), translation, got.join(' '));
                    QVERIFY2(got == wanted, qUtf8Printable(why));
                }
            }
        } else if (xml.name() == QLatin1String("message")) {
            numerus = xml.attributes().value(QStringLiteral("numerus")) == QLatin1String("yes");
        }
    }
    QVERIFY2(!xml.hasError(), qUtf8Printable(xml.errorString()));
    QVERIFY(messages > 0);
}

void TestStartup::messagesBeforeLoginAreKept() {
    MainForm window;
    QSignalSpy toFront(&window, &MainForm::needtoShow);
    window.handleMessage(QStringLiteral("-d|L1|L2"));
    window.handleMessage(QStringLiteral("   ")); // nothing
    window.handleMessage(QStringLiteral("  -d|L3\n"));
    window.handleMessage(QStringLiteral("/a/b.txt"));
    window.handleMessage(QStringLiteral("-d")); // no "|": a path
    window.handleMessage(QStringLiteral("/c|/d"));
    QCOMPARE(window.keptLinks(), QStringLiteral("L1|L2|L3"));
    QCOMPARE(window.keptPaths(), QStringLiteral("/a/b.txt|-d|/c|/d"));
    // The login dialog isn't shown, so nothing comes forward.
    QCOMPARE(toFront.count(), 0);
}

void TestStartup::loginHandsTheKeptLinksOver() {
    // The download tab's history lands in a private program folder.
    QTemporaryDir program;
    QVERIFY(program.isValid());
    platform::setProgramFilePathOverride(program.filePath(QStringLiteral("briskotool")));
    const QString web = QStringLiteral("https://www.") + QString::fromStdString(hosts::webHost());
    const QString one = web + QStringLiteral("/file/AAAAA1");
    const QString two = web + QStringLiteral("/folder/BBBBB2");
    {
        MainForm window;
        window.handleMessage(QStringLiteral("-d|") + one + QLatin1Char('|') + two);
        LoginForm* login = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            login = login ? login : qobject_cast<LoginForm*>(top);
        QVERIFY(login);
        login->show(); // not exec(): no test waits in a modal loop
        auto* button = login->findChild<QPushButton*>(QStringLiteral("btn_login"));
        QVERIFY(button);
        // The form opens once the update check (nothing newer) has called back.
        QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 20000);
        login->findChild<QLineEdit*>(QStringLiteral("txt_email"))
            ->setText(QString::fromLatin1(devservice::demo::kEmail));
        login->findChild<QLineEdit*>(QStringLiteral("txt_password"))
            ->setText(QString::fromLatin1(devservice::demo::kPassword));

        // The hand-overs open their dialogs modally; each is read and closed here.
        QStringList shown;
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&shown] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || qobject_cast<LoginForm*>(dialog))
                return;
            const auto* links = dialog->findChild<QLineEdit*>(QStringLiteral("txt_duongdan"));
            const auto* files = dialog->findChild<QLineEdit*>(QStringLiteral("txt_filesPath"));
            shown << (links ? links->text() : files ? files->text() : QString());
            dialog->reject();
        });
        closer.start(20);
        QSignalSpy finished(login, &LoginForm::loginFinish);
        button->click();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
        QVERIFY(currentUser);
        QCOMPARE(currentUser->getEmail(), QString::fromLatin1(devservice::demo::kEmail));
        QVERIFY(!currentUser->getSessionId().isEmpty());
        QVERIFY(window.isVisible());
        QVERIFY(window.keptLinks().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 1, 20000);
        QVERIFY(shown.at(0).contains(QStringLiteral("/file/AAAAA1")));
        QVERIFY(shown.at(0).contains(QStringLiteral("/folder/BBBBB2")));
        // After the login a message goes straight through.
        window.handleMessage(QStringLiteral("/a/b.txt"));
        QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 2, 20000);
        QCOMPARE(shown.at(1), QStringLiteral("/a/b.txt"));
        window.logout(QStringLiteral("1"));
    }
    platform::setProgramFilePathOverride(QString());
}

void TestStartup::anotherUsersSettingsAreToldOnceARun_data() {
    QTest::addColumn<QString>("where");   // what keeps the user out
    QTest::addColumn<QByteArray>("lang"); // null: none set
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("opening"); // of the warning
    const QString vietnamese = QString::fromUtf8("Tập tin tùy chỉnh ");
    const QString file = QStringLiteral("the file, another user's");
    QTest::newRow("Vietnamese") << file << QByteArray("vi_VN.UTF-8") << "Cảnh báo!" << vietnamese;
    QTest::newRow("English") << file << QByteArray("en_US.UTF-8") << "Warning"
                             << "The settings file ";
    QTest::newRow("Japanese") << file << QByteArray("ja_JP.UTF-8") << "警告"
                              << "設定ファイル ";
    QTest::newRow("another language: Vietnamese")
        << file << QByteArray("fr_FR.UTF-8") << "Cảnh báo!" << vietnamese;
    QTest::newRow("none: Vietnamese") << file << QByteArray() << "Cảnh báo!" << vietnamese;
    // ~/.config/Brisko root's, 0700, as a start of an older version under sudo -E left it.
    // The folder's box names the folder first.
    const QString folder = QStringLiteral("its folder, another user's");
    const QString vietnameseFolder = QString::fromUtf8("Thư mục ");
    QTest::newRow("its folder, another user's: Vietnamese")
        << folder << QByteArray("vi_VN.UTF-8") << "Cảnh báo!" << vietnameseFolder;
    QTest::newRow("its folder, another user's: Japanese")
        << folder << QByteArray("ja_JP.UTF-8") << "警告"
        << "フォルダー ";
    // The user's own folder whose modes keep the user out: the same for an ordinary user.
    const QString own = QStringLiteral("its folder, the user's own, closed");
    QTest::newRow("its folder, the user's own: English")
        << own << QByteArray("en_US.UTF-8") << "Warning"
        << "The folder ";
    QTest::newRow("its folder, the user's own: Vietnamese")
        << own << QByteArray("vi_VN.UTF-8") << "Cảnh báo!" << vietnameseFolder;
}

// Settings another user left (root's, 0600, or behind ~/.config/Brisko root's, 0700, from a
// start under sudo that kept the environment; or behind the user's own folder closed to the
// user) hold the language too, which cannot be read: the warning before the login is in the
// language the environment asks for, and names what keeps the user out. It is the one
// warning of the run: the start's box for the folder is that box, and the login's save of the
// remembered account fails without a second box, while a save asked for in the options still
// says that it failed, as things stand then: once given back, that it is the user's now and
// the next start reads it, naming nobody as its owner and giving no command; and the options
// ask for no restart that could not apply what they hold. The file stays as it stands, also
// once given back while the program runs: this run never read it, and the language and the
// analytics id it holds are not replaced by this run's defaults.
void TestStartup::anotherUsersSettingsAreToldOnceARun() {
    QFETCH(QString, where);
    const bool ownFolder = where.contains(QStringLiteral("own"));
    const bool inFolder = where.startsWith(QStringLiteral("its folder"));
    if (!ownFolder && !anotheruser::possible())
        QSKIP("giving a file to another user needs root (chown); the rows of the user's own "
              "closed folder run for an ordinary user");
    QFETCH(QByteArray, lang);
    QFETCH(QString, title);
    QFETCH(QString, opening);
    QTemporaryDir config;
    EnvironmentValue configHome("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    EnvironmentValue languages("LANGUAGE", QByteArray());
    EnvironmentValue all("LC_ALL", QByteArray());
    EnvironmentValue messages("LC_MESSAGES", QByteArray());
    EnvironmentValue language("LANG", lang);
    const QString path = SettingsStore::userFileName();
    QVERIFY(path.startsWith(config.path()));
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    const QByteArray kept =
        "[General]\nLanguage=brisko_fr.qm\nStay_on_top=true\nGAnalytics-cid=kept-id\n";
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(kept) == kept.size());
    }
    const QString folder = QFileInfo(path).absolutePath();
    anotheruser::KeptOut keptOut(!inFolder   ? anotheruser::KeptOutBy::File
                                 : ownFolder ? anotheruser::KeptOutBy::OwnFolder
                                             : anotheruser::KeptOutBy::Folder,
                                 path, folder);
    QVERIFY(keptOut.valid());
    const uid_t owner = keptOut.owner();
    // The translations come from a copy of the program's own: with file modes in force, root
    // may not reach a build tree that another user owns (as CI's root pass runs it).
    QTemporaryDir program;
    QVERIFY(QDir().mkpath(program.filePath(QStringLiteral("lang"))));
    const QDir built(QFileInfo(QStringLiteral(BRISKOTOOL_PATH)).absolutePath() +
                     QStringLiteral("/lang"));
    for (const QString& name : built.entryList({QStringLiteral("*.qm")}, QDir::Files))
        QVERIFY(
            QFile::copy(built.filePath(name), program.filePath(QStringLiteral("lang/") + name)));
    platform::setProgramFilePathOverride(program.filePath(QStringLiteral("briskotool")));
    QTranslator translator;
    const auto cleanUp = qScopeGuard([&] {
        QCoreApplication::removeTranslator(&translator);
        platform::setProgramFilePathOverride(QString());
    });
    ScriptedUserPrompt prompt;
    prompt.answer(QMessageBox::Ok);
    {
        FileModesHere modes;
        SettingsStore settings;
        startup::loadTranslation(translator, settings, false); // as a start before its hand-over
        // The start's box for a folder it cannot keep its lock in (another user's).
        if (inFolder && !ownFolder)
            startup::tellForeignFolder(folder, owner);
        settingssavereport::tellIfDamaged(nullptr); // as the start's login does
    }
    QCOMPARE(prompt.asked().size(), 1);
    const auto warning = prompt.asked().first();
    QCOMPARE(warning.kind, ScriptedUserPrompt::Kind::Warning);
    QCOMPARE(warning.title, title);
    const QStringList notKept =
        lang == "vi_VN.UTF-8"
            ? QStringList{QString::fromUtf8("Lần chạy này dùng các tùy chỉnh mặc định")}
            : QStringList();
    QCOMPARE(inFolder ? anotheruser::whyNotFolderBox(warning.text, opening, folder, owner, notKept)
                      : anotheruser::whyNotWarning(warning.text, opening, path),
             QString());
    // Given back as the warning says, while the program runs on.
    QVERIFY(keptOut.letIn());

    // A login that keeps the account: written, and refused, without a word more.
    {
        LoginForm login;
        login.show();
        auto* button = login.findChild<QPushButton*>(QStringLiteral("btn_login"));
        QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 20000);
        login.findChild<QLineEdit*>(QStringLiteral("txt_email"))
            ->setText(QString::fromLatin1(devservice::demo::kEmail));
        login.findChild<QLineEdit*>(QStringLiteral("txt_password"))
            ->setText(QString::fromLatin1(devservice::demo::kPassword));
        login.findChild<QCheckBox*>(QStringLiteral("chckRemember"))->setChecked(true);
        int finished = 0;
        QObject::connect(&login, &LoginForm::loginFinish, [&finished](RuriDudi&) { ++finished; });
        button->click();
        QTRY_COMPARE_WITH_TIMEOUT(finished, 1, 20000);
        // Told after the login's own outcome, which comes first.
        bool written = true;
        bool outcome = false;
        SettingsStore().whenSaved(nullptr, [&](bool saved, const QString&) {
            written = saved;
            outcome = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(outcome, 20000);
        QVERIFY(!written);
        QCoreApplication::processEvents();
    }
    QCOMPARE(prompt.asked().size(), 1);

    // What the user saves in the options (a new language too) is told to have failed, in its
    // own box, and no restart is asked for.
    prompt.answer(QMessageBox::Ok);
    QWidget window;
    {
        auto* dialog = new DialogOption(DialogOption::AllPages, &window);
        dialog->findChild<QCheckBox*>(QStringLiteral("chk_ontop"))->click();
        auto* languages = dialog->findChild<QComboBox*>(QStringLiteral("cmbLanguage"));
        languages->setCurrentIndex((languages->currentIndex() + 1) % languages->count());
        dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))
            ->button(QDialogButtonBox::Ok)
            ->click();
        delete dialog;
    }
    QTRY_COMPARE_WITH_TIMEOUT(prompt.asked().size(), 2, 20000);
    const auto failure = prompt.asked().last();
    QCOMPARE(failure.kind, ScriptedUserPrompt::Kind::Critical);
    QCOMPARE(failure.parent.data(), &window);
    // Looked at again: the user's now, to be read at the next start.
    QVERIFY2(failure.text.contains(path), qPrintable(failure.text));
    QVERIFY2(!failure.text.contains(platform::userName(anotheruser::kOwner)),
             qPrintable(failure.text));
    QVERIFY2(!failure.text.contains(QStringLiteral("chown")) &&
                 !failure.text.contains(QStringLiteral("chmod")),
             qPrintable(failure.text));
    QVERIFY2(failure.text.contains(QCoreApplication::translate(
                 "QApplication", "Hãy mở lại chương trình để chương trình đọc nó.")),
             qPrintable(failure.text));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), kept);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
             QStringList{QFileInfo(path).fileName()});
}

void TestStartup::aSettingsSaveThatFailsSaysWhereAndWhatToDo_data() {
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("language"); // the program's: vi, en or ja
    for (const char* place : {"a full disk", "a folder the user may not write in"})
        for (const char* language : {"vi", "en", "ja"})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(place, language)))
                << QString::fromLatin1(place) << QString::fromLatin1(language);
}

// Settings that cannot be written (the disk full, the folder closed to the user) are told in
// the program's language, never in the C library's English: the box names the file, the
// folder the reason is of, and what the user can do about it.
void TestStartup::aSettingsSaveThatFailsSaysWhereAndWhatToDo() {
    QFETCH(QString, place);
    QFETCH(QString, language);
    const bool fullDisk = place == QLatin1String("a full disk");
    std::unique_ptr<FullFileSystem> full;
    QTemporaryDir closed;
    QString config = closed.path();
    if (fullDisk) {
        full = std::make_unique<FullFileSystem>(QStringList{QStringLiteral("Brisko")});
        if (!full->mounted())
            QSKIP(qPrintable(full->why() + "; the rows of a closed folder run without root"));
        QVERIFY2(full->isValid(), qPrintable(full->why()));
        config = full->path();
    } else {
        QVERIFY(QDir(config).mkdir(QStringLiteral("Brisko")));
    }
    const QString folder = config + QStringLiteral("/Brisko");
    const QByteArray folderName = QFile::encodeName(folder);
    const int error = fullDisk ? ENOSPC : EACCES;
    EnvironmentValue configHome("XDG_CONFIG_HOME", QFile::encodeName(config));
    const QString path = SettingsStore::userFileName();
    QCOMPARE(path, folder + QStringLiteral("/Brisko Tool.conf"));
    QTranslator translator;
    if (language != QLatin1String("vi")) {
        QVERIFY(translator.load(QFileInfo(QStringLiteral(BRISKOTOOL_PATH)).absolutePath() +
                                QStringLiteral("/lang/brisko_") + language));
        QCoreApplication::installTranslator(&translator);
    }
    const auto cleanUp = qScopeGuard([&] {
        QCoreApplication::removeTranslator(&translator);
        ::chmod(folderName.constData(), 0700);
    });
    if (!fullDisk)
        QCOMPARE(::chmod(folderName.constData(), 0500), 0);
    platform::SettingsFile& file = platform::SettingsFile::of(path);
    file.set(QStringLiteral("Stay_on_top"), settingsformat::Value{{QStringLiteral("true")}, false});
    QString why;
    bool written = true;
    {
        FileModesHere modes;
        written = file.writeNow(&why);
    }
    QVERIFY(!written);
    ScriptedUserPrompt prompt;
    prompt.answer(QMessageBox::Ok);
    settingssavereport::showFailure(nullptr, why);
    QCOMPARE(prompt.asked().size(), 1);
    const QString text = prompt.asked().first().text;
    QVERIFY2(text.contains(path + QLatin1Char(' ')) || text.contains(path + QLatin1Char('.')),
             qPrintable(text));
    const platform::WriteFailure expected = platform::writeFailure(error, folder);
    QVERIFY2(expected.reason.contains(folder) && !expected.mend.isEmpty(),
             qPrintable(expected.reason));
    QVERIFY2(text.contains(platform::writeFailureText(error, folder)), qPrintable(text));
    QVERIFY2(!text.contains(QString::fromLocal8Bit(std::strerror(error))), qPrintable(text));
    if (language == QLatin1String("vi")) {
        QVERIFY2(text.contains(
                     fullDisk
                         ? QStringLiteral("Ổ đĩa chứa thư mục %1 đã đầy.").arg(folder)
                         : QStringLiteral("Bạn không có quyền ghi vào thư mục %1.").arg(folder)),
                 qPrintable(text));
    } else {
        for (const char* vietnamese : {"Không", "Hãy", "thư mục", "tùy chỉnh"})
            QVERIFY2(!text.contains(QString::fromUtf8(vietnamese)), qPrintable(text));
    }
}

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
