/*
 * Tests the prompt layer, where one process-wide current UserPrompt defaults to QtUserPrompt and
 * is replaced while a ScriptedUserPrompt lives. Scripted prompts hand out queued answers in order
 * and record each question they are asked. The real Qt boxes are also checked for which window
 * they open over and for what a rejected box returns. A prompt that the script cannot answer must
 * end the process, so those cases rerun this same executable with an environment variable naming a
 * scenario. initTestCase plays that scenario before any test runs.
 */
#include "core/userprompt.h"
#include "tests/support/scripteduserprompt.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <cstdlib>

// These declarations let QTest::addColumn and QFETCH carry the enum and flag types as data-table
// columns.
Q_DECLARE_METATYPE(ScriptedUserPrompt::Kind)
Q_DECLARE_METATYPE(QMessageBox::StandardButton)
Q_DECLARE_METATYPE(QMessageBox::StandardButtons)

class TestUserPrompt : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void qtDialogsUnlessAnotherIsInstalled();
    void boxesAreRecordedAndAnswered_data();
    void boxesAreRecordedAndAnswered();
    void choosersAreRecordedAndAnswered();
    void boxesOpenOverTheWindowThatAsks_data();
    void boxesOpenOverTheWindowThatAsks();
    void closedByTheEndAnswersNothing_data();
    void closedByTheEndAnswersNothing();
    void unscriptedPromptEndsTheProgram_data();
    void unscriptedPromptEndsTheProgram();
};

namespace {

// The parent sets this variable in unscriptedPromptEndsTheProgram and initTestCase reads it; when
// set, the run becomes a child that plays one scenario and never reaches the tests.
const char* const kScenarioVariable = "BRISKO_TEST_PROMPT_SCENARIO";

// Run in a child copy of this program: each must end it from inside the prompt.
void runScenario(const QByteArray& scenario) {
    // Each branch poses a prompt the queue cannot serve: an empty queue, a button queued for a
    // chooser, a path queued for a box, or a button the box does not offer. In "queue used up" the
    // single Ok is spent by "Một", so "Hai" is the unanswered one. An unknown scenario asks
    // nothing and falls through to the exit with 3.
    ScriptedUserPrompt prompt;
    if (scenario == "nothing queued") {
        UserPrompt::current()->warning(nullptr, "Cảnh báo", "Không có đáp án");
    } else if (scenario == "button for a chooser") {
        prompt.answer(QMessageBox::Ok);
        UserPrompt::current()->openFile(nullptr, "Chọn tập tin");
    } else if (scenario == "path for a box") {
        prompt.answerPath("/tmp/x");
        UserPrompt::current()->question(nullptr, "Hỏi", "Tiếp tục?");
    } else if (scenario == "button not offered") {
        prompt.answer(QMessageBox::Retry);
        UserPrompt::current()->question(nullptr, "Hỏi", "Xóa?");
    } else if (scenario == "queue used up") {
        prompt.answer(QMessageBox::Ok);
        UserPrompt::current()->information(nullptr, "Một", "lần");
        UserPrompt::current()->information(nullptr, "Hai", "lần nữa");
    }
}

} // namespace

void TestUserPrompt::initTestCase() {
    // An empty variable means an ordinary test run, so the tests proceed.
    const QByteArray scenario = qgetenv(kScenarioVariable);
    if (scenario.isEmpty())
        return;
    runScenario(scenario);
    // std::_Exit skips destructors and atexit handlers, so the status reaches the parent
    // unchanged; the parent treats a normal exit with 3 as the prompt having returned.
    std::_Exit(3); // the prompt let the program go on
}

void TestUserPrompt::qtDialogsUnlessAnotherIsInstalled() {
    // With no scripted prompt alive, the current prompt is the Qt one.
    QVERIFY(dynamic_cast<QtUserPrompt*>(UserPrompt::current()));
    {
        // Each scripted prompt installs itself on construction and restores the one before it on
        // destruction, so nesting behaves like a stack.
        ScriptedUserPrompt outer;
        QCOMPARE(UserPrompt::current(), static_cast<UserPrompt*>(&outer));
        {
            ScriptedUserPrompt inner;
            QCOMPARE(UserPrompt::current(), static_cast<UserPrompt*>(&inner));
        }
        QCOMPARE(UserPrompt::current(), static_cast<UserPrompt*>(&outer));
    }
    QVERIFY(dynamic_cast<QtUserPrompt*>(UserPrompt::current()));
}

// Warning and question rows answer with a button other than the default passed in (Cancel against
// Ok, No against Yes), so a prompt that returned the default would fail.
void TestUserPrompt::boxesAreRecordedAndAnswered_data() {
    using Kind = ScriptedUserPrompt::Kind;
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QMessageBox::StandardButtons>("buttons");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("information") << Kind::Information
                                 << QMessageBox::StandardButtons(QMessageBox::Ok)
                                 << QMessageBox::Ok;
    QTest::newRow("warning") << Kind::Warning << (QMessageBox::Ok | QMessageBox::Cancel)
                             << QMessageBox::Cancel;
    QTest::newRow("critical") << Kind::Critical << QMessageBox::StandardButtons(QMessageBox::Ok)
                              << QMessageBox::Ok;
    QTest::newRow("question") << Kind::Question << (QMessageBox::Yes | QMessageBox::No)
                              << QMessageBox::No;
}

void TestUserPrompt::boxesAreRecordedAndAnswered() {
    using Kind = ScriptedUserPrompt::Kind;
    QFETCH(Kind, kind);
    QFETCH(QMessageBox::StandardButtons, buttons);
    QFETCH(QMessageBox::StandardButton, answer);
    ScriptedUserPrompt prompt;
    prompt.answer(answer);
    QWidget parent;
    UserPrompt* ask = UserPrompt::current();
    const QString title = QStringLiteral("Tiêu đề"), text = QStringLiteral("Nội dung");
    QMessageBox::StandardButton result = QMessageBox::NoButton;
    // The default branch covers Kind::Question, the only kind left among the rows.
    switch (kind) {
    case Kind::Information:
        result = ask->information(&parent, title, text, buttons, QMessageBox::Ok);
        break;
    case Kind::Warning:
        result = ask->warning(&parent, title, text, buttons, QMessageBox::Ok);
        break;
    case Kind::Critical:
        result = ask->critical(&parent, title, text, buttons, QMessageBox::Ok);
        break;
    default:
        result = ask->question(&parent, title, text, buttons, QMessageBox::Yes);
        break;
    }
    QCOMPARE(result, answer);
    // The one queued answer must be consumed by the single box, which leaves exactly one record
    // holding every argument passed.
    QCOMPARE(prompt.unanswered(), 0);
    QCOMPARE(prompt.asked().size(), 1);
    const ScriptedUserPrompt::Asked& asked = prompt.asked().first();
    QCOMPARE(asked.kind, kind);
    QCOMPARE(asked.parent.data(), &parent);
    QCOMPARE(asked.title, title);
    QCOMPARE(asked.text, text);
    QCOMPARE(asked.buttons, buttons);
    // The default button passed depends on the call made above: Yes for question, Ok for the other
    // three.
    QCOMPARE(asked.defaultButton, kind == Kind::Question ? QMessageBox::Yes : QMessageBox::Ok);
}

void TestUserPrompt::choosersAreRecordedAndAnswered() {
    using Kind = ScriptedUserPrompt::Kind;
    ScriptedUserPrompt prompt;
    // Answers are queued in the order the four choosers are called below, and each call takes the
    // next one.
    prompt.answerPath(QStringLiteral("/home/u/a.txt"));
    prompt.answerPaths({QStringLiteral("/home/u/1.mp4"), QStringLiteral("/home/u/2.mp4")});
    // An empty path is what a cancelled chooser returns, so saveFile must return an empty QString.
    prompt.answerPath(QString()); // the save dialog is cancelled
    prompt.answerPath(QStringLiteral("/home/u/Tải về"));
    UserPrompt* ask = UserPrompt::current();

    QCOMPARE(ask->openFile(nullptr, "Mở", "/home/u", "Text (*.txt)"),
             QStringLiteral("/home/u/a.txt"));
    QCOMPARE(ask->openFiles(nullptr, "Chọn", "/home/u", "*"),
             QStringList({"/home/u/1.mp4", "/home/u/2.mp4"}));
    QCOMPARE(ask->saveFile(nullptr, "Lưu", "/home/u/links.txt"), QString());
    QCOMPARE(ask->chooseFolder(nullptr, "Thư mục", "/home/u"), QStringLiteral("/home/u/Tải về"));

    const QVector<ScriptedUserPrompt::Asked>& asked = prompt.asked();
    QCOMPARE(asked.size(), 4);
    const Kind kinds[] = {Kind::OpenFile, Kind::OpenFiles, Kind::SaveFile, Kind::ChooseFolder};
    const char* const captions[] = {"Mở", "Chọn", "Lưu", "Thư mục"};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(asked[i].kind, kinds[i]);
        QCOMPARE(asked[i].title, QString::fromUtf8(captions[i]));
    }
    QCOMPARE(asked[0].filter, QStringLiteral("Text (*.txt)"));
    // saveFile's third argument, the suggested file, is recorded in the dir field.
    QCOMPARE(asked[2].dir, QStringLiteral("/home/u/links.txt"));
}

void TestUserPrompt::boxesOpenOverTheWindowThatAsks_data() {
    QTest::addColumn<bool>("mainShown");
    QTest::addColumn<bool>("dialogShown");
    QTest::addColumn<bool>("dialogOwnedByMain");
    QTest::addColumn<QString>("owner"); // "asker", "main" or "none"
    // In the last row nothing that can own a box is shown; the plain shown window `other` is not
    // taken, so the box has no parent and centres on the primary screen.
    QTest::newRow("the asking dialog shows") << true << true << true << "asker";
    QTest::newRow("closed dialog: over its main window") << true << false << true << "main";
    QTest::newRow("closed dialog of no window: the main window")
        << true << false << false << "main";
    QTest::newRow("nothing shows") << false << false << false << "none";
}

// A box asked for by a widget opens over that widget's window, or over the main window
// when the asker's window is gone (closed before it asks); the real Qt box is checked.
void TestUserPrompt::boxesOpenOverTheWindowThatAsks() {
    QFETCH(bool, mainShown);
    QFETCH(bool, dialogShown);
    QFETCH(bool, dialogOwnedByMain);
    QFETCH(QString, owner);
    QMainWindow main;
    QWidget other; // a shown window that is no main window is never taken
    other.show();
    if (mainShown)
        main.show();
    QDialog dialog(dialogOwnedByMain ? &main : nullptr);
    auto* asker = new QPushButton(&dialog);
    if (dialogShown)
        dialog.show();
    QWidget* const expected = owner == "asker"  ? static_cast<QWidget*>(asker)
                              : owner == "main" ? &main
                                                : nullptr;
    // ownerFor is checked on its own first, before the real box is shown.
    QCOMPARE(UserPrompt::ownerFor(asker), expected);

    // Main window and dialog get distinct centres, so a box centred over the wrong window falls
    // outside the 2-pixel tolerance below.
    main.setGeometry(40, 60, 500, 400);
    dialog.setGeometry(300, 200, 420, 300); // moved by hand, as a frameless dialog is

    // The start value `other` is one no row expects, so a box that never appeared fails the parent
    // comparison.
    QWidget* boxParent = &other;
    QPoint boxCentre;
    QTimer closer;
    // The timer fires every 10 ms inside the box's modal loop; once a message box is the active
    // modal widget, it records where the box sat and closes it with Ok.
    connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxParent = box->parentWidget();
            boxCentre = box->frameGeometry().center();
            box->done(QMessageBox::Ok);
        }
    });
    closer.start(10);
    // information blocks in the box's modal run until the timer closes it.
    QtUserPrompt().information(asker, "Thông tin", "Xong", QMessageBox::Ok, QMessageBox::NoButton);
    QCOMPARE(boxParent, expected);
    const QPoint centre = expected ? expected->window()->frameGeometry().center()
                                   : QGuiApplication::primaryScreen()->availableGeometry().center();
    // A Manhattan distance of up to 2 pixels allows for rounding in the centring.
    QVERIFY2((boxCentre - centre).manhattanLength() <= 2,
             qPrintable(QStringLiteral("box centred at %1,%2, its window at %3,%4")
                            .arg(boxCentre.x())
                            .arg(boxCentre.y())
                            .arg(centre.x())
                            .arg(centre.y())));
}

void TestUserPrompt::closedByTheEndAnswersNothing_data() {
    // A row with no standard buttons calls warningWithButtons with two buttons labelled by their
    // own texts, and its Escape result is No.
    QTest::addColumn<QMessageBox::StandardButtons>("buttons"); // none: warningWithButtons
    QTest::addColumn<QMessageBox::StandardButton>("escape");
    QTest::newRow("Ok, Cancel") << (QMessageBox::Ok | QMessageBox::Cancel) << QMessageBox::Cancel;
    QTest::newRow("Yes, No") << (QMessageBox::Yes | QMessageBox::No) << QMessageBox::No;
    QTest::newRow("Retry, Cancel")
        << (QMessageBox::Retry | QMessageBox::Cancel) << QMessageBox::Cancel;
    QTest::newRow("two buttons of their own texts")
        << QMessageBox::StandardButtons() << QMessageBox::No;
}

// The end of the program, or of the account, closes every box still open as a dialog is
// rejected: the box answers none of its buttons, not even the one Escape would choose.
void TestUserPrompt::closedByTheEndAnswersNothing() {
    QFETCH(QMessageBox::StandardButtons, buttons);
    QFETCH(QMessageBox::StandardButton, escape);
    QtUserPrompt prompt;
    const auto ask = [&] {
        if (buttons == QMessageBox::StandardButtons())
            return prompt.warningWithButtons(nullptr, "Lỗi Download", "?", "Yes", "No");
        return prompt.warning(nullptr, "Cảnh báo", "?", buttons, QMessageBox::NoButton);
    };
    // Each row asks twice. The first box is rejected as the program's end does and must return
    // kNoAnswer; the second gets Escape and returns the row's escape button.
    for (const bool byTheEnd : {true, false}) {
        // The zero-delay shot runs once the box's modal loop is spinning, so the box is the active
        // modal widget.
        QTimer::singleShot(0, [byTheEnd] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(box);
            if (byTheEnd)
                box->reject();
            else
                QTest::keyClick(box, Qt::Key_Escape);
        });
        QCOMPARE(ask(), byTheEnd ? UserPrompt::kNoAnswer : escape);
    }
}

void TestUserPrompt::unscriptedPromptEndsTheProgram_data() {
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QString>("named");
    // The named column is the prompt's kind followed by its quoted title, as the child's output
    // must show it.
    QTest::newRow("nothing queued") << "nothing queued"
                                    << "warning \"Cảnh báo\"";
    QTest::newRow("button for a chooser") << "button for a chooser"
                                          << "openFile \"Chọn tập tin\"";
    QTest::newRow("path for a box") << "path for a box"
                                    << "question \"Hỏi\"";
    QTest::newRow("button not offered") << "button not offered"
                                        << "question \"Hỏi\"";
    QTest::newRow("queue used up") << "queue used up"
                                   << "information \"Hai\"";
}

void TestUserPrompt::unscriptedPromptEndsTheProgram() {
    QFETCH(QString, scenario);
    QFETCH(QString, named);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child inherits this environment plus the scenario, which initTestCase picks up before
    // any test.
    env.insert(QString::fromLatin1(kScenarioVariable), scenario);
    child.setProcessEnvironment(env);
    // Merging stdout and stderr lets readAll capture whatever the child printed on either channel.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForFinished(30000));
    const QString output = QString::fromUtf8(child.readAll());
    // Exit code 3 comes only from initTestCase's _Exit, meaning the prompt returned instead of
    // ending the process.
    const bool wentOn = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 3;
    QVERIFY2(!wentOn, qPrintable(output));
    // The child must have crashed or exited with a nonzero code, and its output must name
    // ScriptedUserPrompt and the prompt it could not answer.
    QVERIFY(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0);
    QVERIFY2(output.contains(QStringLiteral("ScriptedUserPrompt")), qPrintable(output));
    QVERIFY2(output.contains(named), qPrintable(output));
}

// QTEST_MAIN builds the application object the widgets and the real boxes need, then runs the
// slots in declaration order.
QTEST_MAIN(TestUserPrompt)
#include "test_userprompt.moc"
