// Self-update: version comparison, the decisions and questions with scripted answers,
// the analytics events, the download through the stand-in, and the install script run
// in a sandbox.
#include "core/ganalytics.h"
#include "core/globals.h"
#include "core/updatehelper.h"
#include "platform/ownthreads.h"
#include "platform/recordingsystemactions.h"
#include "platform/settingskeys.h"
#include "platform/settingsstore.h"
#include "platform/userfolders.h"
#include "tests/support/anotheruser.h"
#include "tests/support/devservicefixture.h"
#include "tests/support/scripteduserprompt.h"
#include "tools/devservice/analyticscollector.h"
#include "tools/devservice/webendpoints.h"

#include <QFile>
#include <QProcess>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Ends nothing: notes the exit status the updater asked for.
class TestableUpdateHelper : public UpdateHelper {
public:
    using UpdateHelper::UpdateHelper;
    // Stays at -1 while quitProgram has not been called; the rows expect 0 once the install has
    // been started and 1 after a required update is refused with Cancel.
    int quitStatus = -1;

protected:
    // Records the status instead of ending the process, so the test keeps running and can check
    // prompts, events and requests afterwards.
    void quitProgram(int status) override { quitStatus = status; }
};

// Path of the setup program on the dev service; expand puts it in place of the URL marker.
const QString kSetup = QString::fromLatin1(devservice::kUpdateSetupPath);
// The question answered with Yes or No, reported as "ask/yes" or "ask/no"; %1 takes the offered
// version, so kOptional.arg("5.4") is the text expected when 5.4 is offered.
const QString kOptional = QStringLiteral(
    "information: Brisko Tool đã có phiên bản %1.\nBạn có muốn tải & cập nhật ngay không?");
// The question answered with Ok or Cancel, reported as "ask-force/…"; Cancel makes the helper quit
// with status 1, Ok downloads and then quits with 0.
const QString kForced = QStringLiteral("information: Phiên bản Brisko Tool của bạn quá cũ.<br>Chọn "
                                       "<b>Ok</b> để cập nhật lên phiên bản %1.");
// Shown only when the update is forced and no download link came with the version; LINK is filled
// in by expand.
const QString kNoLink = QStringLiteral("warning: Phiên bản Brisko Tool của bạn quá cũ.<br>Vui lòng "
                                       "tải phiên bản mới tại LINK");
// Shown once when the download returns an HTML page, whether its status is 200 or 404; one Ok ends
// the attempt and the callback runs.
const QString kTextPage =
    QStringLiteral("warning: Lỗi không xác định khi tải tập tin cập nhật. Vui lòng thử lại "
                   "sau<br>Hoặc tải trực tiếp tại LINK");
// Asked after a failed download: Retry fetches the file again and asks again on failure, Cancel
// lets the callback run.
const QString kFailed = QStringLiteral("warning: Cập nhật đã bị hủy hoặc bị lỗi khi tải về");
// Expected at start when the stored update status is "success".
const QString kSucceeded =
    QStringLiteral("information: Brisko Tool của bạn đã được cập nhật thành công");
// Expected at start when the stored update status is "error"; Retry checks the version again,
// Cancel only clears the status.
const QString kInstallFailed =
    QStringLiteral("warning: Quá trình cập nhật bị lỗi. Thử lại lần nữa?");

using Buttons = QList<int>;

// Prepends the shebang so the file runs as a program; a failing QVERIFY here returns from this
// helper only, after QtTest has marked the current test failed.
void writeScript(const QString& path, const QByteArray& body) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n" + body);
    file.close();
    // Owner-only read, write and execute: the install script runs both the setup file and the
    // program file directly, so they need the execute bit.
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

} // namespace

// Each private slot is a QtTest case; a slot named X_data supplies the rows that X runs once each,
// with init before and cleanup after every row.
class TestUpdateHelper : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void versionNewer_data();
    void versionNewer();
    void decisions_data();
    void decisions();
    void abortThenRetryRestartsTheSameDownload();
    void installThatCannotStartLetsTheProgramGoOn();
    void lastOutcomeAtStart_data();
    void lastOutcomeAtStart();
    void questionClosedByTheEnd_data();
    void questionClosedByTheEnd();
    void installScript_data();
    void installScript();
    void foldInstallStatus_data();
    void foldInstallStatus();
    void aStatusTheUserIsKeptOutOfStays_data();
    void aStatusTheUserIsKeptOutOfStays();

private:
    QString webUrl(const QString& path) const;
    QString expand(QString text) const;
    // The prompts asked so far as "kind: text".
    QStringList prompts() const;
    // The "autoupdate" events received so far as "action/label", sorted: hits travel on
    // several connections and may arrive in any order.
    QStringList events() const;
    // Queues the buttons in order; each question the helper asks takes the next one, so a row
    // lists its answers in the order the questions come.
    void answer(const Buttons& buttons);
    // The callback and the force flag reach the helper only through check_and_update,
    // whose own check finds nothing newer and calls back once; the count starts afresh.
    void giveCallback(UpdateHelper& helper, bool force);
    // Checks one detached /bin/sh start of the install script, the quoted setup path inside it,
    // the setup's execute bit and the "updating" status.
    void verifyInstallStarted();

    // Runs the dev service that answers version checks and serves the setup files; its recorded
    // requests and faults are cleared for each row.
    DevServiceFixture fixture;
    // Receives the analytics hits over HTTP; events() reads only the "autoupdate" ones.
    devservice::AnalyticsCollector collector;
    // Recreated for each row, so answers left unused by one row never reach the next.
    std::unique_ptr<ScriptedUserPrompt> prompt;
    std::unique_ptr<platform::RecordingSystemActions> actions;
    std::unique_ptr<QWidget> parent;
    // Counts callback runs after giveCallback has reset it, so it only sees calls caused by the
    // step under test.
    int callbacks = 0;
};

// Runs once: names the application, starts the dev service, then the collector, then points
// analytics at the collector before the GAnalytics object is created.
void TestUpdateHelper::initTestCase() {
    QCoreApplication::setOrganizationName(QStringLiteral("Brisko"));
    QCoreApplication::setApplicationName(QStringLiteral("Brisko Tool"));
    QVERIFY(fixture.start());
    std::string error;
    // Port 0 lets the system pick a free port; the one actually bound is read back through port()
    // on the next line.
    QVERIFY2(collector.start("127.0.0.1", 0, &error), error.c_str());
    qputenv("BRISKO_ANALYTICS_HOST", "127.0.0.1:" + QByteArray::number(collector.port()));
    // Parented to the test object, so it is deleted with it at the end of the run.
    analytics = new GAnalytics(this, QStringLiteral("UA-00000000-1"), QString());
}

void TestUpdateHelper::init() {
    fixture.service().requests().clear();
    fixture.service().faults().clear();
    // An empty latest version makes the service offer nothing, so the check inside giveCallback
    // finds nothing newer and only calls back.
    fixture.service().setLatestVersion({});
    collector.clear();
    prompt = std::make_unique<ScriptedUserPrompt>();
    actions = std::make_unique<platform::RecordingSystemActions>();
    parent = std::make_unique<QWidget>();
    callbacks = 0;
}

// Widgets go first, then the recorders; the stored status and both temp files are removed so every
// row starts without a previous outcome or a leftover download.
void TestUpdateHelper::cleanup() {
    parent.reset();
    actions.reset();
    prompt.reset();
    SettingsStore().remove(SettingsKeys::UpdateStatus);
    const QString temp = platform::privateTempFolder();
    QFile::remove(temp + QStringLiteral("/BriskoSetup.bin"));
    QFile::remove(temp + QStringLiteral("/BriskoSetup.sh"));
}

QString TestUpdateHelper::webUrl(const QString& path) const {
    return QStringLiteral("https://www.localhost:%1%2").arg(fixture.port()).arg(path);
}

// URL: the setup program, PAGE: an HTML page, GONE: an HTML page with status 404,
// MISSING: a 404 of another type; LINK: the web site link of the messages.
QString TestUpdateHelper::expand(QString text) const {
    const QString site = QStringLiteral("www.localhost:%1").arg(fixture.port());
    return text.replace("URL", webUrl(kSetup))
        .replace("PAGE", webUrl("/setup/page.html"))
        .replace("GONE", webUrl("/setup/gone.html"))
        .replace("MISSING", webUrl("/setup/missing"))
        .replace("LINK", QStringLiteral("<a href=\"https://%1/briskoapp\">%1</a>").arg(site));
}

// Gives one line per question in the order asked, so a row can compare the whole sequence of texts
// at once.
QStringList TestUpdateHelper::prompts() const {
    QStringList out;
    for (const auto& asked : prompt->asked()) {
        // Every box of the updater has the same untranslated title.
        const QString title = asked.title == QStringLiteral("Brisko Updater")
                                  ? QString()
                                  : QStringLiteral(" (title: %1)").arg(asked.title);
        // A different title is appended as " (title: …)", which makes any box with another title
        // fail the comparison.
        out << ScriptedUserPrompt::kindName(asked.kind) + QStringLiteral(": ") + asked.text + title;
    }
    return out;
}

// Only hits whose event category is "autoupdate" count; action and label are joined, so an
// "install-success" action with no label gives "install-success/".
QStringList TestUpdateHelper::events() const {
    QStringList out;
    for (const auto& hit : collector.hits()) {
        if (hit.field("ec") == "autoupdate")
            out << QString::fromStdString(hit.field("ea") + "/" + hit.field("el"));
    }
    // The expected lists are sorted the same way before comparing, so arrival order never matters.
    out.sort();
    return out;
}

void TestUpdateHelper::answer(const Buttons& buttons) {
    for (int button : buttons)
        prompt->answer(QMessageBox::StandardButton(button));
}

// The count is reset to 0 after the first call, so later comparisons count only what do_update or
// a later check causes.
void TestUpdateHelper::giveCallback(UpdateHelper& helper, bool force) {
    helper.check_and_update([this] { ++callbacks; }, force);
    // Polls the event loop for up to 20 seconds, since the version check answers asynchronously.
    QTRY_COMPARE_WITH_TIMEOUT(callbacks, 1, 20000);
    callbacks = 0;
}

// Both paths are in the private temp folder that cleanup clears after every row.
void TestUpdateHelper::verifyInstallStarted() {
    const QString setup = platform::privateTempFolder() + QStringLiteral("/BriskoSetup.bin");
    const QString script = platform::privateTempFolder() + QStringLiteral("/BriskoSetup.sh");
    const auto calls = actions->calls();
    // Exactly one recorded action: the helper starts nothing else before asking to quit.
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.at(0).kind, QStringLiteral("detached"));
    QCOMPARE(calls.at(0).program, QStringLiteral("/bin/sh"));
    QCOMPARE(calls.at(0).arguments, QStringList{script});
    QFile file(script);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The setup path must appear single-quoted on its own line, so a path with blanks or a dollar
    // sign reaches the shell as one word.
    QVERIFY(file.readAll().contains("SETUP='" + QFile::encodeName(setup) + "'\n"));
    QVERIFY(QFileInfo(setup).isExecutable());
    // "updating" is written before the program quits; the "interrupted" row of lastOutcomeAtStart
    // shows that this status, met at the next start, leads to no question.
    QCOMPARE(SettingsStore().text(SettingsKeys::UpdateStatus), QStringLiteral("updating"));
}

void TestUpdateHelper::versionNewer_data() {
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("direction");
    // 999999 is the position reported when no element differs.
    QTest::newRow("same") << "5.3.0.174" << 999999 << 0;
    // A trailing ".0" matches the missing element, so the versions are equal.
    QTest::newRow("same with .0") << "5.3.0.174.0" << 999999 << 0;
    QTest::newRow("build") << "5.3.0.175" << 3 << 1;
    QTest::newRow("minor") << "5.4" << 1 << 1;
    QTest::newRow("minor, beta") << "5.4.0-beta" << 1 << 1;
    QTest::newRow("major") << "6.0" << 0 << 1;
    QTest::newRow("one more element") << "5.3.0.174.1" << 4 << 1;
    // Missing elements count as 0: index 2 is 0 against 0, and index 3 is 174 against 0, which
    // gives position 3 and direction -1.
    QTest::newRow("shorter") << "5.3" << 3 << -1;
    QTest::newRow("older build") << "5.3.0.99" << 3 << -1;
    // The empty candidate reads as 0 at index 0, below 5.
    QTest::newRow("empty") << "" << 0 << -1;
    // "ver6" also reads as 0 at index 0, so the digit after the letters is never seen.
    QTest::newRow("leading letter counts as 0") << "ver6" << 0 << -1;
    // Elements compare as numbers: at index 1, 10 is more than 3, which gives direction 1.
    QTest::newRow("10 is more than 9") << "5.10" << 1 << 1;
}

// The installed version comes first and the candidate second.
void TestUpdateHelper::versionNewer() {
    QFETCH(QString, candidate);
    QFETCH(int, position);
    QFETCH(int, direction);
    const auto order = UpdateHelper::versionNewer(QStringLiteral("5.3.0.174"), candidate);
    QCOMPARE(order.position, position);
    QCOMPARE(order.direction, direction);
}

// "data" is the download link, optionally followed by ";" and a hex digest; quit -1 means the
// callback ran instead; downloads counts the requests for the link's path.
void TestUpdateHelper::decisions_data() {
    QTest::addColumn<QString>("ver");
    QTest::addColumn<QString>("data");
    QTest::addColumn<bool>("isRetry");
    QTest::addColumn<bool>("force");
    QTest::addColumn<Buttons>("answers");
    QTest::addColumn<QStringList>("expectedPrompts");
    QTest::addColumn<QStringList>("expectedEvents");
    QTest::addColumn<int>("quit"); // -1: the callback runs instead
    QTest::addColumn<int>("downloads");

    const int yes = QMessageBox::Yes, no = QMessageBox::No, ok = QMessageBox::Ok,
              cancel = QMessageBox::Cancel, retry = QMessageBox::Retry;
    const QStringList none;
    // Nothing newer: no question, no event, and the callback runs.
    QTest::newRow("same version") << "5.3.0.174"
                                  << "URL" << false << false << Buttons{} << none << none << -1
                                  << 0;
    // An empty version, as after a failed check, leads to nothing even when forced.
    QTest::newRow("no version (failed check)")
        << ""
        << "" << false << true << Buttons{} << none << none << -1 << 0;
    QTest::newRow("older") << "5.3"
                           << "URL" << false << true << Buttons{} << none << none << -1 << 0;
    // Newer but without a link: silent unless forced, and then kNoLink is shown with only Ok.
    QTest::newRow("newer, no link") << "5.4"
                                    << "" << false << false << Buttons{} << none << none << -1 << 0;
    QTest::newRow("newer, no link, forced")
        << "5.4"
        << "" << false << true << Buttons{ok} << QStringList{kNoLink} << none << -1 << 0;
    QTest::newRow("minor update declined")
        << "5.3.0.175"
        << "URL" << false << false << Buttons{no} << QStringList{kOptional.arg("5.3.0.175")}
        << QStringList{"ask/no"} << -1 << 0;
    // Refusing the forced question quits with status 1 and downloads nothing.
    QTest::newRow("major update refused")
        << "6.0"
        << "URL" << false << false << Buttons{cancel} << QStringList{kForced.arg("6.0")}
        << QStringList{"ask-force/no"} << 1 << 0;
    // The force flag turns even an index-1 difference into the forced question.
    QTest::newRow("forced minor update refused")
        << "5.4"
        << "URL" << false << true << Buttons{cancel} << QStringList{kForced.arg("5.4")}
        << QStringList{"ask-force/no"} << 1 << 0;
    // Accepting downloads once, starts the install, and quits with 0.
    QTest::newRow("minor update accepted")
        << "5.4"
        << "URL" << false << false << Buttons{yes} << QStringList{kOptional.arg("5.4")}
        << QStringList{"ask/yes", "download/ok"} << 0 << 1;
    QTest::newRow("major update accepted")
        << "6.0"
        << "URL" << false << false << Buttons{ok} << QStringList{kForced.arg("6.0")}
        << QStringList{"ask-force/yes", "download/ok"} << 0 << 1;
    // isRetry skips the question and goes straight to the download.
    QTest::newRow("a retry downloads without asking")
        << "5.4"
        << "URL" << true << false << Buttons{} << none << QStringList{"download/ok"} << 0 << 1;
    // One request for the page, then the kTextPage box; no retry question is asked.
    QTest::newRow("a text page ends the attempt")
        << "5.4"
        << "PAGE" << false << false << Buttons{yes, ok}
        << QStringList{kOptional.arg("5.4"), kTextPage}
        << QStringList{"ask/yes", "download/fail-text"} << -1 << 1;
    QTest::newRow("an error page, too, points to the web site")
        << "5.4"
        << "GONE" << false << false << Buttons{yes, ok}
        << QStringList{kOptional.arg("5.4"), kTextPage}
        << QStringList{"ask/yes", "download/fail-text"} << -1 << 1;
    // A 404 that is not HTML is reported as fail-curl; each Retry makes one more request and asks
    // kFailed again, which gives two requests in all.
    QTest::newRow("failed download retried, then given up")
        << "5.4"
        << "MISSING" << false << false << Buttons{yes, retry, cancel}
        << QStringList{kOptional.arg("5.4"), kFailed, kFailed}
        << QStringList{"ask/yes", "download/fail-curl", "download-retry/retry",
                       "download/fail-curl", "download-retry/cancel"}
        << -1 << 2;
    // A 64-character digest after ";" is checked against the download; this row expects a checksum
    // failure and then a Cancel on the retry question.
    QTest::newRow("wrong digest") << "5.4"
                                  << "URL;" + QString(64, '0') << true << false << Buttons{cancel}
                                  << QStringList{kFailed}
                                  << QStringList{"download/fail-checksum", "download-retry/cancel"}
                                  << -1 << 3;
    // "0123" is not 64 characters long, so no check is made and the install goes ahead.
    QTest::newRow("a checksum that isn't 64 long is no checksum")
        << "5.4"
        << "URL;0123" << true << false << Buttons{} << none << QStringList{"download/ok"} << 0 << 1;
}

void TestUpdateHelper::decisions() {
    QFETCH(QString, ver);
    QFETCH(QString, data);
    QFETCH(bool, isRetry);
    QFETCH(bool, force);
    QFETCH(Buttons, answers);
    QFETCH(QStringList, expectedPrompts);
    QFETCH(QStringList, expectedEvents);
    QFETCH(int, quit);
    QFETCH(int, downloads);

    // Answers are queued before the helper exists, so the first question finds its answer already
    // waiting.
    answer(answers);
    TestableUpdateHelper helper(parent.get());
    giveCallback(helper, force);

    // do_update is reached by name through the meta-object system; DirectConnection calls it on
    // this thread before invokeMethod returns, while the download itself finishes later in the
    // event loop.
    QVERIFY(QMetaObject::invokeMethod(&helper, "do_update", Qt::DirectConnection,
                                      Q_ARG(QString, ver), Q_ARG(QString, expand(data)),
                                      Q_ARG(bool, isRetry)));
    // Until the helper calls back or asks to quit.
    QTRY_VERIFY_WITH_TIMEOUT(callbacks > 0 || helper.quitStatus >= 0, 30000);
    // Quitting and calling back exclude each other: a row expects exactly one of them.
    QCOMPARE(helper.quitStatus, quit);
    QCOMPARE(callbacks, quit < 0 ? 1 : 0);
    for (QString& text : expectedPrompts)
        text = expand(text);
    QCOMPARE(prompts(), expectedPrompts);
    // Every queued answer must have been used: an answer left over means a question the row
    // expected never came.
    QCOMPARE(prompt->unanswered(), 0);
    expectedEvents.sort();
    // QTRY because the analytics hits may still be arriving after the helper is done.
    QTRY_COMPARE(events(), expectedEvents);

    // Takes the part before ";" and its URL path, so ".../setup/missing" gives "/setup/missing";
    // empty data gives an empty path, which was never requested, matching the expected 0.
    const QString target = QUrl(expand(data).section(';', 0, 0)).path();
    const auto got = fixture.service().requests().forPath(target.toStdString()).size();
    QCOMPARE(int(got), downloads);
    // Only a quit status of 0 goes with a started install; every other outcome must start nothing.
    if (quit == 0)
        verifyInstallStarted();
    else
        QVERIFY(actions->calls().isEmpty());
}

// Each cancel of the progress dialog must end that download and ask the retry question; Retry must
// request the same file again, and Cancel ends with the callback.
void TestUpdateHelper::abortThenRetryRestartsTheSameDownload() {
    answer({QMessageBox::Yes, QMessageBox::Retry, QMessageBox::Cancel});
    TestableUpdateHelper helper(parent.get());
    giveCallback(helper, false);
    const QString slow = "/setup/slow?size=100000&hold=10000&pause=30000";
    QVERIFY(QMetaObject::invokeMethod(&helper, "do_update", Qt::DirectConnection,
                                      Q_ARG(QString, "5.4"), Q_ARG(QString, webUrl(slow)),
                                      Q_ARG(bool, false)));
    for (int attempt = 1; attempt <= 2; ++attempt) {
        // The progress dialog is a child of the parent widget, so findChild finds it without
        // access to the helper.
        auto* dialog = parent->findChild<QDialog*>();
        QVERIFY(dialog);
        // Waiting until the request count equals the attempt number ensures the second pass sees a
        // fresh request, not the first one again.
        QTRY_VERIFY_WITH_TIMEOUT(dialog->isVisible() &&
                                     fixture.service().requests().forPath("/setup/slow").size() ==
                                         std::size_t(attempt),
                                 20000);
        // Some bytes must have arrived, so the rejection interrupts a running transfer and not one
        // still connecting.
        QTRY_VERIFY_WITH_TIMEOUT(dialog->findChild<QProgressBar*>()->value() > 0, 20000);
        dialog->reject();
        // Attempt 1 expects 2 questions (the offer and one retry question), attempt 2 expects 3.
        QTRY_COMPARE_WITH_TIMEOUT(prompt->asked().size(), 1 + attempt, 20000);
    }
    // Until the helper calls back or asks to quit.
    QTRY_VERIFY_WITH_TIMEOUT(callbacks > 0 || helper.quitStatus >= 0, 30000);
    QCOMPARE(callbacks, 1);
    QStringList expectedEvents{"ask/yes", "download/fail", "download-retry/retry", "download/fail",
                               "download-retry/cancel"};
    expectedEvents.sort();
    QTRY_COMPARE(events(), expectedEvents);
    // The partly written setup file must be gone after an aborted download.
    QVERIFY(!QFile::exists(platform::privateTempFolder() + QStringLiteral("/BriskoSetup.bin")));
}

void TestUpdateHelper::installThatCannotStartLetsTheProgramGoOn() {
    // The recorder reports that the detached start failed.
    actions->setStartResult(false);
    answer({QMessageBox::Yes});
    TestableUpdateHelper helper(parent.get());
    giveCallback(helper, false);
    QVERIFY(QMetaObject::invokeMethod(&helper, "do_update", Qt::DirectConnection,
                                      Q_ARG(QString, "5.4"), Q_ARG(QString, expand("URL")),
                                      Q_ARG(bool, false)));
    QTRY_VERIFY_WITH_TIMEOUT(callbacks > 0 || helper.quitStatus >= 0, 30000);
    // No quitting for an update that nothing will install; the next start offers a retry.
    QCOMPARE(helper.quitStatus, -1);
    QCOMPARE(callbacks, 1);
    QCOMPARE(SettingsStore().text(SettingsKeys::UpdateStatus), QStringLiteral("error"));
    QTRY_COMPARE(events(), (QStringList{"ask/yes", "download/ok"}));
    const QString temp = platform::privateTempFolder();
    // Both the downloaded setup file and the install script are removed when nothing could run
    // them.
    QVERIFY(!QFile::exists(temp + QStringLiteral("/BriskoSetup.bin")));
    QVERIFY(!QFile::exists(temp + QStringLiteral("/BriskoSetup.sh")));
}

// Each row stores an update status before the helper starts; checks counts version requests, and
// quit -1 means the callback ran.
void TestUpdateHelper::lastOutcomeAtStart_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<Buttons>("answers");
    QTest::addColumn<QStringList>("expectedPrompts");
    QTest::addColumn<QStringList>("expectedEvents");
    QTest::addColumn<int>("checks"); // version requests
    QTest::addColumn<int>("quit");

    const QStringList none;
    QTest::newRow("none") << "" << Buttons{} << none << none << 1 << -1;
    QTest::newRow("interrupted") << "updating" << Buttons{} << none << none << 1 << -1;
    QTest::newRow("success") << "success" << Buttons{QMessageBox::Ok} << QStringList{kSucceeded}
                             << QStringList{"install-success/"} << 1 << -1;
    // Cancel on the install-failed question clears the status and makes no version request at all.
    QTest::newRow("error, cancelled")
        << "error" << Buttons{QMessageBox::Cancel} << QStringList{kInstallFailed}
        << QStringList{"install-error/cancel"} << 0 << -1;
    // The service offers 5.4: a retry installs it without asking again.
    QTest::newRow("error, retried")
        << "error" << Buttons{QMessageBox::Retry} << QStringList{kInstallFailed}
        << QStringList{"install-error/retry", "download/ok"} << 1 << 0;
}

void TestUpdateHelper::lastOutcomeAtStart() {
    QFETCH(QString, status);
    QFETCH(Buttons, answers);
    QFETCH(QStringList, expectedPrompts);
    QFETCH(QStringList, expectedEvents);
    QFETCH(int, checks);
    QFETCH(int, quit);

    // Only the retried row, the one expected to install, has the service offer 5.4 with a link.
    if (quit == 0)
        fixture.service().setLatestVersion({"5.4", expand("URL").toStdString()});
    SettingsStore settings;
    if (!status.isEmpty())
        settings.setValue(SettingsKeys::UpdateStatus, status);
    // Flushed before the helper is created, so the helper's own reads find the value.
    QVERIFY(settings.sync());
    answer(answers);

    TestableUpdateHelper helper(parent.get());
    helper.check_and_update([this] { ++callbacks; }, false);
    // Until the helper calls back or asks to quit.
    QTRY_VERIFY_WITH_TIMEOUT(callbacks > 0 || helper.quitStatus >= 0, 30000);
    QCOMPARE(helper.quitStatus, quit);
    QCOMPARE(callbacks, quit < 0 ? 1 : 0);
    QCOMPARE(prompts(), expectedPrompts);
    expectedEvents.sort();
    QTRY_COMPARE(events(), expectedEvents);
    // Every version request must carry exactly this query.
    const auto requests = fixture.service().requests().forPath("/api/service/getlatestversion");
    QCOMPARE(int(requests.size()), checks);
    if (checks > 0)
        QCOMPARE(requests.front().query(), std::string("type=6"));
    if (quit == 0)
        verifyInstallStarted();
    else
        QVERIFY(!SettingsStore().contains(SettingsKeys::UpdateStatus));
}

void TestUpdateHelper::questionClosedByTheEnd_data() {
    QTest::addColumn<QString>("ver"); // empty: the last install failed, asked at the start
    QTest::addColumn<QString>("data");
    QTest::addColumn<Buttons>("answers");
    QTest::addColumn<QStringList>("expectedPrompts");
    // kNoAnswer closes the question with no button, as when the program ends while the question is
    // open.
    const int closed = UserPrompt::kNoAnswer;
    QTest::newRow("the offered update")
        << "5.3.0.175"
        << "URL" << Buttons{closed} << QStringList{kOptional.arg("5.3.0.175")};
    // Its Cancel ends the program.
    QTest::newRow("the forced update")
        << "6.0"
        << "URL" << Buttons{closed} << QStringList{kForced.arg("6.0")};
    // The second answer closes the retry question after the Yes and the failed download.
    QTest::newRow("the failed download's retry") << "5.4"
                                                 << "MISSING" << Buttons{QMessageBox::Yes, closed}
                                                 << QStringList{kOptional.arg("5.4"), kFailed};
    // Its Retry checks for the version again.
    QTest::newRow("the failed install's retry")
        << ""
        << "" << Buttons{closed} << QStringList{kInstallFailed};
}

// The end closes an open question without an answer: the update goes no further, and
// neither does what its buttons would do (end the program, check again, call back).
void TestUpdateHelper::questionClosedByTheEnd() {
    QFETCH(QString, ver);
    QFETCH(QString, data);
    QFETCH(Buttons, answers);
    QFETCH(QStringList, expectedPrompts);
    TestableUpdateHelper helper(parent.get());
    giveCallback(helper, false);
    // Counted after giveCallback's own check, so any request made later shows as a difference.
    const auto checksBefore =
        fixture.service().requests().forPath("/api/service/getlatestversion").size();
    answer(answers);
    if (ver.isEmpty()) {
        SettingsStore().setValue(SettingsKeys::UpdateStatus, QStringLiteral("error"));
        helper.check_and_update([this] { ++callbacks; }, false);
    } else {
        QVERIFY(QMetaObject::invokeMethod(&helper, "do_update", Qt::DirectConnection,
                                          Q_ARG(QString, ver), Q_ARG(QString, expand(data)),
                                          Q_ARG(bool, false)));
    }
    // Each answer's consequence follows it at once; a check it started runs on a thread
    // of the program's own.
    QTRY_COMPARE_WITH_TIMEOUT(prompt->unanswered(), 0, 30000);
    // Waits for the program's own threads, so a check started by a wrongly handled answer would
    // have reached the service before the count is compared.
    QVERIFY(platform::waitForOwnThreads(30000));
    QCOMPARE(prompts(), expectedPrompts);
    // No quit, no callback and no new check: the closed question stops every path.
    QCOMPARE(helper.quitStatus, -1);
    QCOMPARE(callbacks, 0);
    QCOMPARE(fixture.service().requests().forPath("/api/service/getlatestversion").size(),
             checksBefore);
}

// The setup stub exits with exitCode, and the script should record the matching status.
void TestUpdateHelper::installScript_data() {
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("status");
    QTest::newRow("installer succeeds") << 0 << "success";
    QTest::newRow("installer fails") << 1 << "error";
}

void TestUpdateHelper::installScript() {
    QFETCH(int, exitCode);
    QFETCH(QString, status);
    QTemporaryDir sandbox;
    // Blanks, a quote and a dollar in the paths must reach the programs unharmed.
    const QString folder = sandbox.filePath(QStringLiteral("Brisko's $HOME dir"));
    QVERIFY(QDir().mkpath(folder));
    const QString setup = folder + QStringLiteral("/BriskoSetup.bin");
    const QString program = folder + QStringLiteral("/brisko tool");
    const QString script = folder + QStringLiteral("/BriskoSetup.sh");
    // The setup stub writes each of its arguments on its own line to "<setup>.args", then exits
    // with the row's code.
    writeScript(setup,
                "printf '%s\\n' \"$@\" > \"$0.args\"\nexit " + QByteArray::number(exitCode) + "\n");
    // The program stub only leaves "<program>.started", which proves that the script started it.
    writeScript(program, "touch \"$0.started\"\n");
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(UpdateHelper::installScript(setup, program, UpdateHelper::installStatusPath(), 0));
    file.close();
    // Created beforehand because the status path lies inside this folder, and the script writes
    // its status file there.
    QVERIFY(QDir().mkpath(platform::userDataFolder()));

    QProcess shell;
    shell.start(QStringLiteral("/bin/sh"), {script});
    QVERIFY(shell.waitForFinished(20000));
    // The script itself exits with 0 even when the installer fails; the failure reaches the
    // program only through the status file.
    QCOMPARE(shell.exitCode(), 0);

    QFile args(setup + QStringLiteral(".args"));
    QVERIFY(args.open(QIODevice::ReadOnly));
    // The installer must get exactly these two arguments.
    QCOMPARE(args.readAll(), QByteArray("/SILENT\n/NOCANCEL\n"));
    // The script removes the setup file and itself after the installer has run.
    QVERIFY(!QFile::exists(setup));
    QVERIFY(!QFile::exists(script));
    // QTRY because the program is started in the background and may create its marker after the
    // shell has exited.
    QTRY_VERIFY(QFile::exists(program + QStringLiteral(".started"))); // started in the background

    // Start-up reads what the script left.
    UpdateHelper::foldInstallStatus();
    // foldInstallStatus moves the file's word into the setting: exit code 0 gives "success" and 1
    // gives "error".
    QCOMPARE(SettingsStore().text(SettingsKeys::UpdateStatus), status);
    // The file is deleted once its status has been read.
    QVERIFY(!QFile::exists(UpdateHelper::installStatusPath()));
}

void TestUpdateHelper::foldInstallStatus_data() {
    QTest::addColumn<QByteArray>("content"); // empty: no file
    QTest::addColumn<QString>("status");     // empty: the setting stays unset
    QTest::newRow("no file") << QByteArray() << QString();
    // A trailing newline is accepted, and so is "error" without one; any other word leaves the
    // setting unset.
    QTest::newRow("success") << QByteArray("success\n") << "success";
    QTest::newRow("error") << QByteArray("error") << "error";
    QTest::newRow("anything else is dropped") << QByteArray("rubbish\n") << QString();
    // Opening it would wait for a writer that never comes: the start would hang.
    QTest::newRow("a FIFO is dropped unread") << QByteArray("FIFO") << QString();
}

void TestUpdateHelper::foldInstallStatus() {
    QFETCH(QByteArray, content);
    QFETCH(QString, status);
    const QString path = UpdateHelper::installStatusPath();
    // "FIFO" is not written as content; it selects the branch that makes a named pipe at the
    // status path.
    if (content == "FIFO") {
        QVERIFY(QDir().mkpath(platform::userDataFolder()));
        // mkfifo returns 0 on success; 0600 gives the pipe owner-only access.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (!content.isEmpty()) {
        QVERIFY(QDir().mkpath(platform::userDataFolder()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    UpdateHelper::foldInstallStatus();
    SettingsStore settings;
    QCOMPARE(settings.contains(SettingsKeys::UpdateStatus), !status.isEmpty());
    QCOMPARE(settings.text(SettingsKeys::UpdateStatus), status);
    // The status path is removed in every row, including the pipe and the unknown word.
    QVERIFY(!QFile::exists(path));
}

void TestUpdateHelper::aStatusTheUserIsKeptOutOfStays_data() {
    QTest::addColumn<int>("by");
    QTest::newRow("the file, another user's") << int(anotheruser::KeptOutBy::File);
    QTest::newRow("its folder, the user's own, closed") << int(anotheruser::KeptOutBy::OwnFolder);
}

// What an update left that the user is kept out of (root's, from an update run under sudo;
// or behind the user's own folder closed to the user) is no status of this user's: nothing
// of it is read, and it is not removed.
void TestUpdateHelper::aStatusTheUserIsKeptOutOfStays() {
    QFETCH(int, by);
    const auto keptBy = anotheruser::KeptOutBy(by);
    // The file row needs root; without it the row is skipped, while the closed-folder row still
    // runs.
    if (keptBy == anotheruser::KeptOutBy::File && !anotheruser::possible())
        QSKIP("giving a file to another user needs root; the row of the user's own closed "
              "folder runs for an ordinary user");
    const QString path = UpdateHelper::installStatusPath();
    QVERIFY(QDir().mkpath(platform::userDataFolder()));
    {
        QFile file(path);
        // write returns 8, the byte length of "success\n", which proves the whole word was
        // written.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("success\n") == 8);
    }
    {
        // KeptOut holds only inside this block; leaving the block ends it, so the checks below can
        // read and remove the file.
        anotheruser::KeptOut keptOut(keptBy, path, platform::userDataFolder());
        QVERIFY(keptOut.valid());
        FileModesHere modes;
        UpdateHelper::foldInstallStatus();
    }
    // Nothing was read: the setting stays unset even though the file says "success".
    QVERIFY(!SettingsStore().contains(SettingsKeys::UpdateStatus));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file is neither removed nor changed.
    QCOMPARE(file.readAll(), QByteArray("success\n"));
    file.close();
    // Removed here so that later runs do not find a status left from this test.
    QVERIFY(QFile::remove(path));
}

// QTEST_MAIN creates the application object and runs the slots in the order they are declared.
QTEST_MAIN(TestUpdateHelper)
#include "test_updatehelper.moc"
