// The options dialog and its four pages: what each page shows for stored values and
// writes back, when OK is enabled and the restart question comes, the restart through
// the process seam, and the about box.
#include "core/globals.h"
#include "download/formdownload.h"
#include "mainwindow/dialogabout.h"
#include "mainwindow/dialogoption.h"
#include "mainwindow/loginform.h"
#include "mainwindow/programexit.h"
#include "mainwindow/settingssavereport.h"
#include "platform/atomicfile.h"
#include "platform/hostconfig.h"
#include "platform/recordingsystemactions.h"
#include "platform/settingsfile.h"
#include "platform/settingskeys.h"
#include "platform/settingsstore.h"
#include "platform/userfolders.h"
#include "tests/mainformprobe.h"
#include "tests/mainwindowsession.h"
#include "tests/modalanswerer.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/scripteduserprompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

namespace {

using Values = QMap<QString, QString>; // settings key -> stored text; "<none>" is missing
// Sentinel that stored() returns for an absent key, so one QCOMPARE checks presence and value
// together; a row that expects it asserts that OK removed the key or never wrote it.
const QString kMissing = QStringLiteral("<none>");

// Every key the pages touch, so that each row starts from exactly its own values.
const char* const kPageKeys[] = {
    SettingsKeys::Language,        SettingsKeys::AutoStart,
    SettingsKeys::AutoLogin,       SettingsKeys::SystrayMinimized,
    SettingsKeys::StayOnTop,       SettingsKeys::RememberAccount,
    SettingsKeys::AccountEmail,    SettingsKeys::AccountPassword,
    SettingsKeys::UseProxy,        SettingsKeys::HttpProxy,
    SettingsKeys::HttpPort,        SettingsKeys::DownloadThreads,
    SettingsKeys::DownloadFailTry, SettingsKeys::DownloadAutoShutdown,
    SettingsKeys::AutoDownload,    SettingsKeys::UseDownloadLimit,
    SettingsKeys::DownloadLimit,   SettingsKeys::DownloadDir,
    SettingsKeys::FirefoxCapture,  SettingsKeys::IeCapture,
    SettingsKeys::ChromeCapture,   SettingsKeys::UploadThreads,
    SettingsKeys::UploadFailTry,   SettingsKeys::UploadAutoShutdown,
    SettingsKeys::AutoUpload,      SettingsKeys::UseUploadLimit,
    SettingsKeys::UploadLimit,     SettingsKeys::UploadDir,
};

// Clears every page key before writing the row's values as text, so keys a previous row left
// behind cannot leak in; keys outside kPageKeys are left as they are. A failed sync marks the
// running test failed but only returns from this helper.
void storeOnly(const Values& values) {
    SettingsStore settings;
    for (const char* key : kPageKeys)
        settings.remove(QLatin1String(key));
    for (auto it = values.begin(); it != values.end(); ++it)
        settings.setValue(it.key(), it.value());
    QVERIFY(settings.sync());
}

// Reads through a new store on each call and maps an absent key to kMissing, so a key saved as ""
// and a key never written stay distinguishable.
QString stored(const QString& key) {
    const SettingsStore settings;
    return settings.contains(key) ? settings.text(key) : kMissing;
}

// findChild searches the whole subtree by object name. A misspelt name ends the entire test run
// through qFatal rather than failing one row.
template <typename T> T* child(QObject& parent, const char* name) {
    T* found = parent.findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no widget %s", name);
    return found;
}

// The enabled state of this button is what the tests read as the dialog's own notion of "something
// changed".
QPushButton* okButton(DialogOption& dialog) {
    return child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok);
}

// Pages are found by object name like any other widget; the names passed in are the pages' object
// names.
QWidget* page(DialogOption& dialog, const char* className) {
    return child<QWidget>(dialog, className);
}

// Builds the dialog on the stored values, checks what a page shows, presses OK and
// compares what was written. `shown` maps widget names to what they show: the text of
// line edits and combo boxes, the value of spin boxes, "on"/"off" (and "/disabled") of
// check and radio buttons.
void checkPage(const char* pageName, const Values& shown, const Values& saved) {
    // AllPages builds all four pages, so each one loads its values from the store just prepared by
    // storeOnly.
    DialogOption dialog(DialogOption::AllPages);
    QWidget* form = page(dialog, pageName);
    for (auto it = shown.begin(); it != shown.end(); ++it) {
        // The lookup is scoped to the page, not the dialog, because the transfer pages reuse names
        // such as sBTryFail, txt_speedlimit and chckspeedlimit; a dialog-wide search would take
        // whichever came first.
        QWidget* widget = child<QWidget>(*form, qPrintable(it.key()));
        QString seen;
        // Line edits, combo boxes and spin boxes are tried before QAbstractButton; a widget of any
        // other type leaves seen empty, so its expected text can only be "" or "/disabled".
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            seen = edit->text();
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
            seen = combo->currentText();
        else if (auto* spin = qobject_cast<QSpinBox*>(widget))
            seen = QString::number(spin->value());
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            seen = QLatin1String(button->isChecked() ? "on" : "off");
        // The suffix lets one expected string cover content and enabled state: an empty disabled
        // line edit reads "/disabled", a ticked disabled box "on/disabled", a disabled field
        // holding 512 "512/disabled".
        if (!widget->isEnabled())
            seen += QStringLiteral("/disabled");
        QCOMPARE(seen, it.value());
    }
    // Loading reports no change.
    QVERIFY(!okButton(dialog)->isEnabled());
    // With nothing queued, any question that OK raises has no answer and ends the test, so rows on
    // this path must not trigger the restart question.
    ScriptedUserPrompt prompt; // no question expected: none is queued
    // OK saves every page whether it was changed or not.
    okButton(dialog)->setEnabled(true);
    // OK is forced on because loading leaves it disabled; after the click only the keys listed in
    // saved are compared, so unlisted keys are free to be written or not.
    okButton(dialog)->click();
    for (auto it = saved.begin(); it != saved.end(); ++it)
        QCOMPARE(stored(it.key()), it.value());
}

} // namespace

// Qt Test runs the private slots in declaration order, feeding each test from its _data slot's
// rows. The members are shared by all of them: session is started once, and quitStatuses collects
// exit statuses for every test that restarts.
class TestOptions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void generalPage_data();
    void generalPage();
    void languageList();
    void connectionPage_data();
    void connectionPage();
    void portTakesDigitsUpTo65535();
    void downloadPage_data();
    void downloadPage();
    void uploadPage_data();
    void uploadPage();
    void folderChooser();
    void speedLimitSurvivesLanguageChange();
    void speedLimitShowsWhole();

    void okOnlyAfterChange_data();
    void okOnlyAfterChange();
    void cancelWritesNothing();
    void pagesFromTheList();
    void connectionPageAloneFromLogin();
    void restartFromLogin_data();
    void restartFromLogin();
    void restartFromMainWindow();
    void failedSaveIsTold_data();
    void failedSaveIsTold();
    void damagedSettingsAreToldOnce_data();
    void damagedSettingsAreToldOnce();

    void aboutTexts_data();
    void aboutTexts();
    void aboutDialog();

private:
    // Started in initTestCase; supplies the program folder used for the lang files and the
    // logged-in user for the main window test.
    MainWindowSession session;
    // Filled by the programexit handler installed in initTestCase instead of the process exiting;
    // tests that check it clear it first.
    QList<int> quitStatuses;
};

// Creates six empty files and one folder; languageList expects exactly three entries, so the
// upper-case duplicate, the backup, the extra language and the folder ending in .qm.d must all be
// left out of the list.
void TestOptions::initTestCase() {
    // The program seems to run from a folder with the three translations and strays.
    QVERIFY(session.start());
    const QString lang = session.programFolder() + QStringLiteral("/lang/");
    QVERIFY(QDir().mkpath(lang));
    for (const char* name : {"brisko_vi.qm", "brisko_en.qm", "brisko_ja.qm", "BRISKO_JA.QM",
                             "brisko_en.qm.bak", "brisko_fr.qm"}) {
        QFile file(lang + QLatin1String(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir().mkpath(lang + QStringLiteral("brisko_vi.qm.d")));
    // Replacing the exit handler keeps the test process alive when a restart test quits, recording
    // the status instead.
    programexit::setHandler([this](int status) { quitStatuses << status; });
}

// Both hooks are cleared so no capture from this object outlives the test case.
void TestOptions::cleanupTestCase() {
    programexit::setHandler({});
    programexit::setInstanceRelease({});
}

void TestOptions::generalPage_data() {
    QTest::addColumn<Values>("values");
    QTest::addColumn<Values>("shown");
    QTest::addColumn<Values>("saved");
    // With nothing stored, automatic login is shown off and disabled because no account is
    // remembered, and OK leaves its key absent while writing "false" for the other switches and ""
    // for the language.
    QTest::newRow("nothing stored")
        << Values{} << Values{{"cmbLanguage", ""},         {"chk_autostart", "off"},
                              {"chk_minimized", "off"},    {"chk_ontop", "off"},
                              {"chk_remember_acc", "off"}, {"chk_autologin", "off/disabled"}}
        << Values{{"Language", ""},         {"AutoStart", "false"}, {"Systray_minimized", "false"},
                  {"Stay_on_top", "false"}, {"remacc", "false"},    {"AutoLogin", kMissing}};
    // AutoStart stored as "1" shows ticked and is written back as "true", so OK rewrites boolean
    // values in one form; the remembered email passes through unchanged.
    QTest::newRow("English, remembered, automatic login")
        << Values{{"Language", "brisko_en.qm"}, {"remacc", "true"}, {"AutoLogin", "true"},
                  {"account/email", "a@b.vn"},  {"AutoStart", "1"}, {"Stay_on_top", "true"}}
        << Values{{"cmbLanguage", "English"},
                  {"chk_autostart", "on"},
                  {"chk_ontop", "on"},
                  {"chk_remember_acc", "on"},
                  {"chk_autologin", "on"}}
        << Values{{"Language", "brisko_en.qm"},
                  {"AutoLogin", "true"},
                  {"AutoStart", "true"},
                  {"account/email", "a@b.vn"}};
    // Automatic login without a remembered account is shown ticked but cannot be used,
    // and OK removes it together with the remembered account.
    QTest::newRow("automatic login, not remembered")
        << Values{{"Language", "brisko_vi.qm"},
                  {"remacc", "false"},
                  {"AutoLogin", "true"},
                  {"account/email", "a@b.vn"},
                  {"account/password", "x"}}
        << Values{{"cmbLanguage", "Tiếng Việt"}, {"chk_autologin", "on/disabled"}}
        << Values{{"AutoLogin", kMissing},
                  {"account/email", kMissing},
                  {"account/password", kMissing},
                  {"Language", "brisko_vi.qm"}};
    // A stored language with no entry in the list selects nothing, and OK overwrites it with an
    // empty string.
    QTest::newRow("a language the program does not carry")
        << Values{{"Language", "brisko_fr.qm"}} << Values{{"cmbLanguage", ""}}
        << Values{{"Language", ""}};
    // A file with exactly this upper-case name was created in initTestCase, yet the row expects no
    // selection: the stored name must match an entry's data exactly, letter case included.
    QTest::newRow("letter case of the name counts")
        << Values{{"Language", "BRISKO_JA.QM"}} << Values{{"cmbLanguage", ""}}
        << Values{{"Language", ""}};
}

void TestOptions::generalPage() {
    QFETCH(Values, values);
    QFETCH(Values, shown);
    QFETCH(Values, saved);
    // Each row starts from only its own stored values.
    storeOnly(values);
    checkPage("dialogoption_formgeneral", shown, saved);
}

// Entries are checked in order, both the shown names and the file names kept as item data; the
// first entry must carry an icon and the second must not.
void TestOptions::languageList() {
    DialogOption dialog(DialogOption::AllPages);
    auto* list = child<QComboBox>(dialog, "cmbLanguage");
    QStringList names, files;
    for (int i = 0; i < list->count(); ++i) {
        names << list->itemText(i);
        files << list->itemData(i).toString();
    }
    QCOMPARE(names, (QStringList{"English", "Japan", "Tiếng Việt"}));
    QCOMPARE(files, (QStringList{"brisko_en.qm", "brisko_ja.qm", "brisko_vi.qm"}));
    QVERIFY(!list->itemIcon(0).isNull());
    QVERIFY(list->itemIcon(1).isNull());
}

void TestOptions::connectionPage_data() {
    QTest::addColumn<Values>("values");
    QTest::addColumn<Values>("shown");
    QTest::addColumn<Values>("saved");
    // With no proxy choice stored, OK writes "0" and leaves host and port absent rather than
    // writing them empty.
    QTest::newRow("nothing stored")
        << Values{}
        << Values{{"rd_noproxy", "on"}, {"txt_proxy", "/disabled"}, {"txt_port", "/disabled"}}
        << Values{{"useProxy", "0"}, {"httpProxy", kMissing}, {"httpPort", kMissing}};
    // Choice 1 selects the automatic-detection button; the stored host is not shown in the
    // disabled field, yet OK keeps host and port exactly as stored.
    QTest::newRow("system proxy: the typed one stays stored, unseen")
        << Values{{"useProxy", "1"}, {"httpProxy", "proxy.lan"}, {"httpPort", "3128"}}
        << Values{{"rd_autodetectproxy", "on"}, {"txt_proxy", "/disabled"}}
        << Values{{"useProxy", "1"}, {"httpProxy", "proxy.lan"}, {"httpPort", "3128"}};
    // Choice 2 is the only one that shows the stored host and port in enabled fields.
    QTest::newRow("own proxy")
        << Values{{"useProxy", "2"}, {"httpProxy", "proxy.lan"}, {"httpPort", "3128"}}
        << Values{{"rd_proxy", "on"}, {"txt_proxy", "proxy.lan"}, {"txt_port", "3128"}}
        << Values{{"useProxy", "2"}, {"httpProxy", "proxy.lan"}, {"httpPort", "3128"}};
    // A stored port that is not all digits is not partly kept: the field shows 0 and OK writes 0,
    // unlike typing, where only the rejected character is dropped.
    QTest::newRow("port with a letter")
        << Values{{"useProxy", "2"}, {"httpProxy", "p"}, {"httpPort", "12a"}}
        << Values{{"txt_port", "0"}} << Values{{"httpPort", "0"}};
    // Same outcome for a port above 65535: the whole stored value becomes 0.
    QTest::newRow("port out of range")
        << Values{{"useProxy", "2"}, {"httpProxy", "p"}, {"httpPort", "70000"}}
        << Values{{"txt_port", "0"}} << Values{{"httpPort", "0"}};
    // An unknown choice falls back to no proxy, and OK writes "0" over it.
    QTest::newRow("unknown choice")
        << Values{{"useProxy", "7"}} << Values{{"rd_noproxy", "on"}} << Values{{"useProxy", "0"}};
}

void TestOptions::connectionPage() {
    QFETCH(Values, values);
    QFETCH(Values, shown);
    QFETCH(Values, saved);
    storeOnly(values);
    checkPage("dialogoption_formconnect", shown, saved);
}

// Only the connection page is built here. Each typed character passes the field's validator on its
// own: in "12a" the letter is refused, and in "70000" the last 0 would make 70000, above 65535, so
// the text stops at "7000".
void TestOptions::portTakesDigitsUpTo65535() {
    storeOnly({{"useProxy", "2"}, {"httpProxy", "proxy.lan"}, {"httpPort", "8080"}});
    DialogOption dialog(DialogOption::Connection);
    auto* port = child<QLineEdit>(dialog, "txt_port");
    port->clear();
    QTest::keyClicks(port, QStringLiteral("12a"));
    QCOMPARE(port->text(), QStringLiteral("12"));
    port->clear();
    QTest::keyClicks(port, QStringLiteral("70000"));
    QCOMPARE(port->text(), QStringLiteral("7000"));
    port->clear();
    QTest::keyClicks(port, QStringLiteral("65535"));
    QCOMPARE(port->text(), QStringLiteral("65535"));

    // No proxy after all: the typed proxy stays as it was stored.
    child<QRadioButton>(dialog, "rd_noproxy")->click();
    // Choosing no proxy disables the field but does not clear what was typed.
    QVERIFY(!port->isEnabled());
    QCOMPARE(port->text(), QStringLiteral("65535"));
    // Clicking the no-proxy button counts as a proxy change, which asks the restart question; No
    // answers it without restarting.
    ScriptedUserPrompt prompt;
    prompt.answer(QMessageBox::No);
    okButton(dialog)->click();
    QCOMPARE(stored("useProxy"), QStringLiteral("0"));
    // The 65535 left in the disabled field is not saved; the port keeps its stored value.
    QCOMPARE(stored("httpPort"), QStringLiteral("8080"));
}

void TestOptions::downloadPage_data() {
    QTest::addColumn<Values>("values");
    QTest::addColumn<Values>("shown");
    QTest::addColumn<Values>("saved");
    // Capture switches that are missing count as on, as the companions read them.
    QTest::newRow("nothing stored")
        << Values{} << Values{{"sBDownloadThreads", "2"},        {"sBTryFail", "10"},
                              {"chckspeedlimit", "off"},         {"txt_speedlimit", "/disabled"},
                              {"chkAutoDownload", "off"},        {"chkAutoShutdown", "off"},
                              {"txt_Download_Dir", "/disabled"}, {"chkCaptureChrome", "on"},
                              {"chkCaptureFirefox", "on"},       {"chkCaptureIE", "on"}}
        << Values{{"Download_threads", "2"},
                  {"Download_fail_try", "10"},
                  {"Download_auto_shutdown", "false"},
                  {"Auto_download", "false"},
                  {"use_download_limit", "false"},
                  {"Download_limit", "0"},
                  {"Download_Dir", ""},
                  {"ff_download", "1"},
                  {"ie_download", "1"},
                  {"chrome_download", "1"}};
    // Values above the spin boxes' ranges show as the maximum, 10 for both, and OK writes the
    // clamped value back.
    QTest::newRow("too many threads, too many tries")
        << Values{{"Download_threads", "15"}, {"Download_fail_try", "25"}}
        << Values{{"sBDownloadThreads", "10"}, {"sBTryFail", "10"}}
        << Values{{"Download_threads", "10"}, {"Download_fail_try", "10"}};
    // Lower bounds differ: at least 1 thread, while 0 tries is allowed, so -3 shows as 0.
    QTest::newRow("no threads, negative tries")
        << Values{{"Download_threads", "0"}, {"Download_fail_try", "-3"}}
        << Values{{"sBDownloadThreads", "1"}, {"sBTryFail", "0"}}
        << Values{{"Download_threads", "1"}, {"Download_fail_try", "0"}};
    // Text that is not a number ends up as 1, the same as a stored 0.
    QTest::newRow("threads not a number")
        << Values{{"Download_threads", "abc"}} << Values{{"sBDownloadThreads", "1"}}
        << Values{{"Download_threads", "1"}};
    // A leading zero is read as a number, "02" becoming 2, and written back without the zero.
    QTest::newRow("threads with a leading zero")
        << Values{{"Download_threads", "02"}} << Values{{"sBDownloadThreads", "2"}}
        << Values{{"Download_threads", "2"}};
    // A limit stored while switched off stays visible in the disabled field and is written back as
    // is; the folder, trailing space included, round-trips verbatim, and the folder field is
    // disabled whatever it holds.
    QTest::newRow("limit kept while switched off, switches off, folder")
        << Values{{"use_download_limit", "false"},
                  {"Download_limit", "512"},
                  {"ff_download", "0"},
                  {"chrome_download", "0"},
                  {"ie_download", "1"},
                  {"Download_Dir", "/tmp/tải về "},
                  {"Auto_download", "true"}}
        << Values{{"txt_speedlimit", "512/disabled"},
                  {"chkCaptureFirefox", "off"},
                  {"chkCaptureChrome", "off"},
                  {"chkCaptureIE", "on"},
                  {"txt_Download_Dir", "/tmp/tải về /disabled"},
                  {"chkAutoDownload", "on"}}
        << Values{{"Download_limit", "512"}, {"use_download_limit", "false"},
                  {"ff_download", "0"},      {"chrome_download", "0"},
                  {"ie_download", "1"},      {"Download_Dir", "/tmp/tải về "},
                  {"Auto_download", "true"}};
    // An 11-digit limit is cut to its first 10 digits in the field, and OK writes the cut value.
    QTest::newRow("limit switched on, not digits, too long")
        << Values{{"use_download_limit", "true"}, {"Download_limit", "12345678901"}}
        << Values{{"txt_speedlimit", "1234567890"}} << Values{{"Download_limit", "1234567890"}};
}

void TestOptions::downloadPage() {
    QFETCH(Values, values);
    QFETCH(Values, shown);
    QFETCH(Values, saved);
    storeOnly(values);
    checkPage("dialogoption_formdownload", shown, saved);
}

void TestOptions::uploadPage_data() {
    QTest::addColumn<Values>("values");
    QTest::addColumn<Values>("shown");
    QTest::addColumn<Values>("saved");
    // Upload defaults differ from download: 2 threads but 100 tries, and the page has no capture
    // switches.
    QTest::newRow("nothing stored")
        << Values{} << Values{{"sBUploadThreads", "2"},       {"sBTryFail", "100"},
                              {"chckspeedlimit", "off"},      {"txt_speedlimit", "/disabled"},
                              {"chck_AutoUpload", "off"},     {"chck_AutoShutdown", "off"},
                              {"txt_Upload_Dir", "/disabled"}}
        << Values{{"Upload_threads", "2"},
                  {"Upload_fail_try", "100"},
                  {"Upload_auto_shutdown", "false"},
                  {"Auto_upload", "false"},
                  {"use_upload_limit", "false"},
                  {"Upload_limit", "0"},
                  {"Upload_Dir", ""}};
    // Going by these rows, the upload ranges top out at 4 threads and 1500 tries; values above
    // show and save as those maxima.
    QTest::newRow("above the ranges")
        << Values{{"Upload_threads", "10"}, {"Upload_fail_try", "5000"}}
        << Values{{"sBUploadThreads", "4"}, {"sBTryFail", "1500"}}
        << Values{{"Upload_threads", "4"}, {"Upload_fail_try", "1500"}};
    // Unlike the download page, zero upload tries is raised to 1.
    QTest::newRow("below the ranges") << Values{{"Upload_threads", "0"}, {"Upload_fail_try", "0"}}
                                      << Values{{"sBUploadThreads", "1"}, {"sBTryFail", "1"}}
                                      << Values{{"Upload_threads", "1"}, {"Upload_fail_try", "1"}};
    // Both non-numeric values end up as the minimum 1.
    QTest::newRow("not numbers") << Values{{"Upload_threads", "abc"}, {"Upload_fail_try", "many"}}
                                 << Values{{"sBUploadThreads", "1"}, {"sBTryFail", "1"}}
                                 << Values{{"Upload_threads", "1"}, {"Upload_fail_try", "1"}};
    // With the limit switched on, the limit field is enabled; the folder field stays disabled as
    // on the download page.
    QTest::newRow("limit on, shutdown, folder") << Values{{"use_upload_limit", "true"},
                                                          {"Upload_limit", "64"},
                                                          {"Upload_auto_shutdown", "true"},
                                                          {"Upload_Dir", "/srv/up"}}
                                                << Values{{"txt_speedlimit", "64"},
                                                          {"chck_AutoShutdown", "on"},
                                                          {"txt_Upload_Dir", "/srv/up/disabled"}}
                                                << Values{{"Upload_limit", "64"},
                                                          {"use_upload_limit", "true"},
                                                          {"Upload_auto_shutdown", "true"},
                                                          {"Upload_Dir", "/srv/up"}};
}

void TestOptions::uploadPage() {
    QFETCH(Values, values);
    QFETCH(Values, shown);
    QFETCH(Values, saved);
    storeOnly(values);
    checkPage("dialogoption_formupload", shown, saved);
}

// Three queued folder answers are consumed by the three clicks in order: cancelled, blank and
// unchanged. None of them may change the field or enable OK.
void TestOptions::folderChooser() {
    storeOnly({{"Download_Dir", "/srv/down"}});
    DialogOption dialog(DialogOption::AllPages);
    auto* field = child<QLineEdit>(dialog, "txt_Download_Dir");
    auto* choose = child<QPushButton>(*page(dialog, "dialogoption_formdownload"), "btn_chon");
    ScriptedUserPrompt prompt;
    prompt.answerPath(QString());                   // cancelled
    prompt.answerPath(QStringLiteral("  "));        // blank
    prompt.answerPath(QStringLiteral("/srv/down")); // the same folder
    choose->click();
    choose->click();
    choose->click();
    QCOMPARE(field->text(), QStringLiteral("/srv/down"));
    QVERIFY(!okButton(dialog)->isEnabled());
    // The first question starts in the folder currently in the field.
    QCOMPARE(prompt.asked().first().dir, QStringLiteral("/srv/down"));
    QCOMPARE(prompt.asked().first().title, QStringLiteral("Chọn thư mục"));

    // An empty field starts at home; a new folder is a change.
    storeOnly({});
    DialogOption fresh(DialogOption::AllPages);
    // A trailing space is kept as chosen, so the earlier refusal was of an all-blank answer, not
    // the result of trimming.
    prompt.answerPath(QStringLiteral("/srv/up "));
    child<QPushButton>(*page(fresh, "dialogoption_formupload"), "btn_chon")->click();
    // An empty field makes the chooser start at the home folder.
    QCOMPARE(prompt.asked().last().dir, QDir::homePath());
    QCOMPARE(child<QLineEdit>(fresh, "txt_Upload_Dir")->text(), QStringLiteral("/srv/up "));
    QVERIFY(okButton(fresh)->isEnabled());
}

// The language-change event is sent to every child and then to the dialog, so each page
// retranslates.
void TestOptions::speedLimitSurvivesLanguageChange() {
    storeOnly({{"use_download_limit", "true"}, {"Download_limit", "300"}});
    DialogOption dialog(DialogOption::AllPages);
    QEvent change(QEvent::LanguageChange);
    for (QWidget* widget : dialog.findChildren<QWidget*>())
        QCoreApplication::sendEvent(widget, &change);
    QCoreApplication::sendEvent(&dialog, &change);
    // The download limit survives retranslation; the upload field stays empty because storeOnly
    // removed every upload key.
    QCOMPARE(child<QLineEdit>(*page(dialog, "dialogoption_formdownload"), "txt_speedlimit")->text(),
             QStringLiteral("300"));
    QCOMPARE(child<QLineEdit>(*page(dialog, "dialogoption_formupload"), "txt_speedlimit")->text(),
             QString());
    // Retranslating is not counted as a change, so OK remains disabled.
    QVERIFY(!okButton(dialog)->isEnabled());
    QCOMPARE(child<QLabel>(dialog, "lb_title")->text(), QStringLiteral(" Tổng Quát"));
    // Polls until the button shows the expected text, so text that arrives later through the event
    // loop still passes.
    QTRY_COMPARE(okButton(dialog)->text(), QStringLiteral("Đồng ý"));
}

// A stored 200 shows as 200 in the narrow fields: nothing scrolled out on the left.
void TestOptions::speedLimitShowsWhole() {
    storeOnly({{"use_download_limit", "true"},
               {"Download_limit", "200"},
               {"use_upload_limit", "true"},
               {"Upload_limit", "200"}});
    DialogOption dialog(DialogOption::AllPages);
    for (const char* name : {"dialogoption_formdownload", "dialogoption_formupload"}) {
        QWidget* shown = page(dialog, name);
        // The page is shown so the field has a real size and paints like the user sees it.
        shown->show();
        auto* field = child<QLineEdit>(*shown, "txt_speedlimit");
        QCOMPARE(field->text(), QStringLiteral("200"));
        field->grab(); // the field scrolls to its cursor as it paints
        const QString beforeCursor = field->displayText().left(field->cursorPosition());
        const QRect cursor = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // If the text had scrolled left, the cursor after "200" would sit left of the pixel width
        // of the text before it; the VERIFY2 message names the failing page.
        QVERIFY2(cursor.center().x() >= field->fontMetrics().horizontalAdvance(beforeCursor), name);
    }
}

// Names are looked up across the whole dialog, so for sBTryFail, which both transfer pages use,
// child() takes the first match; only language and proxy changes expect the restart question.
void TestOptions::okOnlyAfterChange_data() {
    QTest::addColumn<QString>("widget");
    QTest::addColumn<bool>("restartQuestion");
    QTest::newRow("general switch") << "chk_ontop" << false;
    QTest::newRow("language") << "cmbLanguage" << true;
    QTest::newRow("download switch") << "chkCaptureIE" << false;
    QTest::newRow("download threads") << "sBDownloadThreads" << false;
    QTest::newRow("upload tries") << "sBTryFail" << false;
    // With useProxy removed by storeOnly, the no-proxy button is already checked; clicking it
    // again still counts as a change and asks about restarting.
    QTest::newRow("chosen proxy clicked again") << "rd_noproxy" << true;
    QTest::newRow("proxy host typed") << "txt_proxy" << true;
}

void TestOptions::okOnlyAfterChange() {
    QFETCH(QString, widget);
    QFETCH(bool, restartQuestion);
    // Vietnamese is stored, the third entry at index 2, so the toggle below moves the combo to
    // index 0.
    storeOnly({{"Language", "brisko_vi.qm"}});
    DialogOption dialog(DialogOption::AllPages);
    QSignalSpy saved(&dialog, &DialogOption::settingChange);
    QVERIFY(!okButton(dialog)->isEnabled());
    // A click on a disabled button emits nothing, which the spy count of 0 confirms.
    okButton(dialog)->click(); // disabled: nothing happens
    QCOMPARE(saved.count(), 0);

    QWidget* target = child<QWidget>(dialog, qPrintable(widget));
    // Each change is kept in range: the download threads default of 2 drops to 1, the upload tries
    // default of 100 to 99.
    if (auto* combo = qobject_cast<QComboBox*>(target))
        combo->setCurrentIndex(combo->currentIndex() == 0 ? 1 : 0);
    else if (auto* spin = qobject_cast<QSpinBox*>(target))
        spin->setValue(spin->value() - 1);
    else if (auto* edit = qobject_cast<QLineEdit*>(target))
        edit->setText(QStringLiteral("proxy.lan"));
    else
        qobject_cast<QAbstractButton*>(target)->click();
    QVERIFY(okButton(dialog)->isEnabled());

    // The question is answered only in rows that expect one; an unexpected question finds nothing
    // queued.
    ScriptedUserPrompt prompt;
    if (restartQuestion)
        prompt.answer(QMessageBox::No); // "Khởi động sau"
    okButton(dialog)->click();
    // One settingChange per accepted OK, whichever page changed.
    QCOMPARE(saved.count(), 1);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(prompt.asked().size(), restartQuestion ? 1 : 0);
    if (restartQuestion) {
        QCOMPARE(prompt.asked().first().title, QStringLiteral("Chú ý"));
        QCOMPARE(
            prompt.asked().first().text,
            QStringLiteral("Bạn cần khởi động lại chương trình để các tùy chỉnh có hiệu lực."));
    }
    // Answering No leaves restartRequested false even though the question was asked.
    QVERIFY(!dialog.restartRequested());
}

// The stored values are ones OK would rewrite (15 threads clamps to 10, port "12a" becomes 0), so
// any write, even one that only normalises them, would change the bytes compared at the end.
void TestOptions::cancelWritesNothing() {
    storeOnly({{"Download_threads", "15"}, {"useProxy", "2"}, {"httpPort", "12a"}});
    const QByteArray before = [] {
        QFile file(SettingsStore().fileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // Each way of closing gets a fresh dialog with two changes made first, so the discard is
    // tested with pending edits.
    for (const char* closer : {"cancel", "btnClose", "escape"}) {
        DialogOption dialog(DialogOption::AllPages);
        QSignalSpy saved(&dialog, &DialogOption::settingChange);
        child<QCheckBox>(dialog, "chk_ontop")->click();
        child<QRadioButton>(dialog, "rd_noproxy")->click();
        dialog.show();
        if (QByteArray(closer) == "cancel")
            child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Cancel)->click();
        else if (QByteArray(closer) == "btnClose")
            child<QPushButton>(dialog, "btnClose")->click();
        else
            QTest::keyClick(&dialog, Qt::Key_Escape);
        // All three closers must end the dialog as rejected without emitting settingChange.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(saved.count(), 0);
    }
    // Syncing first flushes anything pending in memory, so a change held but not yet written still
    // shows up in the comparison.
    SettingsStore().sync();
    QFile file(SettingsStore().fileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

// Four visible entries in a fixed order; selecting the fourth switches the title and the visible
// page, and switching pages does not enable OK.
void TestOptions::pagesFromTheList() {
    storeOnly({});
    DialogOption dialog(DialogOption::AllPages);
    dialog.show();
    auto* list = child<QListWidget>(dialog, "listWidget");
    auto* title = child<QLabel>(dialog, "lb_title");
    QStringList entries;
    for (int i = 0; i < list->count(); ++i) {
        QVERIFY(!list->item(i)->isHidden());
        entries << list->item(i)->text();
    }
    QCOMPARE(entries,
             (QStringList{" Tổng Quát", " Tác vụ tải lên", " Tác vụ tải xuống", " Kết nối"}));
    QCOMPARE(title->text(), QStringLiteral(" Tổng Quát"));
    QVERIFY(page(dialog, "dialogoption_formgeneral")->isVisible());
    list->setCurrentRow(3);
    QCOMPARE(title->text(), QStringLiteral(" Kết nối"));
    QVERIFY(!page(dialog, "dialogoption_formgeneral")->isVisible());
    QVERIFY(page(dialog, "dialogoption_formconnect")->isVisible());
    QVERIFY(!okButton(dialog)->isEnabled());

    // Closing with a current entry: taking the entries away moves the current one, and
    // that must not reach the pages being destroyed.
    auto* shown = new DialogOption(DialogOption::AllPages);
    child<QListWidget>(*shown, "listWidget")->setCurrentRow(0);
    shown->show();
    // The test passes if this deletion of a shown dialog with a current entry returns without
    // crashing.
    delete shown;
}

// The handler runs while the dialog is modal, before the emit below returns; checked shows it
// actually ran.
void TestOptions::connectionPageAloneFromLogin() {
    storeOnly({{"Download_threads", "7"}, {"useProxy", "0"}});
    LoginForm login;
    ModalAnswerer modals;
    bool checked = false;
    modals.next([&](QDialog* shown) {
        auto* dialog = qobject_cast<DialogOption*>(shown);
        QVERIFY(dialog);
        auto* list = child<QListWidget>(*dialog, "listWidget");
        QStringList listed;
        for (int i = 0; i < list->count(); ++i)
            if (!list->item(i)->isHidden())
                listed << list->item(i)->text();
        // Every entry but the connection one is hidden.
        QCOMPARE(listed, QStringList{QStringLiteral(" Kết nối")});
        QCOMPARE(child<QLabel>(*dialog, "lb_title")->text(), QStringLiteral(" Kết nối"));
        for (const char* name :
             {"dialogoption_formgeneral", "dialogoption_formupload", "dialogoption_formdownload"})
            QVERIFY(!page(*dialog, name)->isVisible());
        QVERIFY(page(*dialog, "dialogoption_formconnect")->isVisible());
        QVERIFY(!okButton(*dialog)->isEnabled());
        checked = true;
        // Rejecting closes the modal dialog so the emit can return.
        dialog->reject();
    });
    // The signal is emitted directly with the link the label would send, so no click on rendered
    // text is needed.
    emit child<QLabel>(login, "lblOption")->linkActivated(QStringLiteral("/option"));
    QVERIFY(checked);
    QCOMPARE(modals.answered().size(), 1);
    // Another link opens nothing.
    emit child<QLabel>(login, "lblOption")->linkActivated(QStringLiteral("/Option"));
    // The capitalised link opens no dialog, so matching is exact and case-sensitive.
    QCOMPARE(modals.answered().size(), 1);
    // No other modal dialog appeared during the test.
    QVERIFY(modals.unexpected().isEmpty());
}

void TestOptions::restartFromLogin_data() {
    QTest::addColumn<bool>("restart");
    QTest::addColumn<bool>("startWorks");
    QTest::newRow("restart later") << false << true;
    QTest::newRow("restart now") << true << true;
    QTest::newRow("restart now, the new copy fails to start") << true << false;
}

// The queue holds the restart answer and, when the new copy fails to start, the Ok for the error
// box that follows.
void TestOptions::restartFromLogin() {
    QFETCH(bool, restart);
    QFETCH(bool, startWorks);
    storeOnly({});
    quitStatuses.clear();
    QStringList order;
    programexit::setInstanceRelease([&order] { order << QStringLiteral("released"); });
    // Starting a process is recorded rather than done, and the result returned is set by
    // startWorks.
    platform::RecordingSystemActions system;
    system.setStartResult(startWorks);
    ScriptedUserPrompt prompt;
    prompt.answer(restart ? QMessageBox::Yes : QMessageBox::No);
    if (!startWorks)
        prompt.answer(QMessageBox::Ok);
    LoginForm login;
    ModalAnswerer modals;
    // Runs inside the dialog's modal loop: choose own proxy, fill host and port, press OK.
    modals.next([](QDialog* dialog) {
        child<QRadioButton>(*dialog, "rd_proxy")->click();
        child<QLineEdit>(*dialog, "txt_proxy")->setText(QStringLiteral("proxy.lan"));
        child<QLineEdit>(*dialog, "txt_port")->setText(QStringLiteral("3128"));
        okButton(*qobject_cast<DialogOption*>(dialog))->click();
    });
    emit child<QLabel>(login, "lblOption")->linkActivated(QStringLiteral("/option"));
    // The hook captured the local order list by reference, so it is cleared before that list goes
    // out of scope.
    programexit::setInstanceRelease({});

    QCOMPARE(stored("useProxy"), QStringLiteral("2"));
    QCOMPARE(stored("httpPort"), QStringLiteral("3128"));
    // Quit status 0 and the instance release happen whenever restart is chosen, including the row
    // where the new copy fails to start.
    QCOMPARE(quitStatuses, restart ? QList<int>{0} : QList<int>{});
    QCOMPARE(order, restart ? QStringList{"released"} : QStringList{});
    // A single detached start of the program's own file, with no arguments.
    QCOMPARE(system.calls().size(), restart ? 1 : 0);
    if (restart) {
        QCOMPARE(system.calls().first().kind, QStringLiteral("detached"));
        QCOMPARE(system.calls().first().program, platform::programFilePath());
        QVERIFY(system.calls().first().arguments.isEmpty());
        QCOMPARE(stored("useProxy"), QStringLiteral("2")); // written out before the start
    }
    // A failed start is said, not swallowed.
    QCOMPARE(prompt.asked().size(), startWorks ? 1 : 2);
    if (!startWorks)
        QCOMPARE(prompt.asked().last().kind, ScriptedUserPrompt::Kind::Critical);
}

// From the main window the restart goes through quitting: the transfer tabs are torn
// down (their jobs stopped, histories written) before the new copy starts.
void TestOptions::restartFromMainWindow() {
    storeOnly({{"Language", "brisko_vi.qm"}, {"Download_threads", "3"}});
    quitStatuses.clear();
    platform::RecordingSystemActions system;
    TrayMainForm window;
    const auto user = session.logIn();
    // A logged-in user is needed so loginDone builds the transfer tabs.
    QVERIFY(user);
    window.loginDone(*user);
    QVERIFY(MainFormProbe::formDownload(window));
    // QPointer becomes null once the download tab is destroyed, which the release hook reads
    // below.
    QPointer<FormDownload> download = MainFormProbe::formDownload(window);
    bool tabsAliveAtStart = true;
    ScriptedUserPrompt prompt;
    prompt.answer(QMessageBox::Yes);
    ModalAnswerer modals;
    modals.next([](QDialog* dialog) {
        auto* language = child<QComboBox>(*dialog, "cmbLanguage");
        language->setCurrentIndex(language->findData(QStringLiteral("brisko_en.qm")));
        child<QComboBox>(*dialog, "sBDownloadThreads")->setCurrentIndex(4);
        okButton(*qobject_cast<DialogOption*>(dialog))->click();
    });
    // Just before the new copy starts, this one lets go of its lock.
    programexit::setInstanceRelease([&] { tabsAliveAtStart = !download.isNull(); });
    // Opens the options dialog, whose modal loop the handler above answers.
    window.on_actionTool_triggered();
    programexit::setInstanceRelease({});

    QCOMPARE(stored("Language"), QStringLiteral("brisko_en.qm"));
    QCOMPARE(stored("Download_threads"), QStringLiteral("5"));
    QCOMPARE(quitStatuses, QList<int>{0});
    // The tab was already gone when the instance was released, so teardown came before the new
    // start.
    QVERIFY(!tabsAliveAtStart);
    int starts = 0;
    // Other system calls may be recorded; only starts of the program file are counted, and there
    // must be exactly one.
    for (const auto& call : system.calls())
        starts += call.program == platform::programFilePath() ? 1 : 0;
    QCOMPARE(starts, 1);
}

void TestOptions::failedSaveIsTold_data() {
    QTest::addColumn<bool>("restart");
    QTest::newRow("OK") << false;
    QTest::newRow("OK, then a restart") << true;
}

// On a full disk, what OK saved is told once with the program's error box: over the window
// the dialog was opened from, or before the restart, which goes on.
void TestOptions::failedSaveIsTold() {
    // Rows differ only in whether the change asks the restart question and the restart goes ahead.
    QFETCH(bool, restart);
    // A file that the next write cannot fit under the limit.
    storeOnly({{"Download_Dir", QString(4000, 'd')}, {"useProxy", "0"}});
    quitStatuses.clear();
    platform::RecordingSystemActions system;
    ScriptedUserPrompt prompt;
    // Yes for the restart question, queued before the Ok that closes the error box.
    if (restart)
        prompt.answer(QMessageBox::Yes); // the restart question
    prompt.answer(QMessageBox::Ok);
    QWidget window;
    // Counts critical boxes among the questions asked so far.
    const auto failures = [&] {
        int count = 0;
        for (const auto& asked : prompt.asked())
            count += asked.kind == ScriptedUserPrompt::Kind::Critical;
        return count;
    };
    const bool told = withFileSizeLimit(2048, [&] {
        auto* dialog = new DialogOption(DialogOption::AllPages, &window);
        if (restart)
            child<QRadioButton>(*dialog, "rd_autodetectproxy")->click();
        else
            child<QCheckBox>(*dialog, "chk_ontop")->click();
        okButton(*dialog)->click();
        const bool restartChosen = dialog->restartRequested();
        delete dialog; // as the callers do, once exec() returned
        if (restartChosen)
            programexit::restart();
        // The report may arrive through the event loop, so this waits up to 20 seconds for a
        // critical box.
        return QTest::qWaitFor([&] { return failures() > 0; }, 20000);
    });
    QVERIFY(told);
    QCoreApplication::processEvents(); // a second report would be on its way by now
    // Exactly one box, even though the restart path also writes settings.
    QCOMPARE(failures(), 1);
    const auto& box = prompt.asked().last();
    QCOMPARE(box.title, QStringLiteral("Lỗi!"));
    // The box names the file it could not write.
    QVERIFY2(box.text.startsWith(QStringLiteral("Không lưu được tùy chỉnh vào ") +
                                 SettingsStore().fileName() + QLatin1Char('.')),
             qPrintable(box.text));
    // Parented to the opening window after a plain OK; with no parent when the restart follows.
    QCOMPARE(box.parent.data(), restart ? nullptr : &window);
    QCOMPARE(quitStatuses, restart ? QList<int>{0} : QList<int>{});
    // The change holds for this run, and is written once there is room.
    QCOMPARE(stored(restart ? "useProxy" : "Stay_on_top"), QString(restart ? "1" : "true"));
    // Once the size limit is lifted, the same store writes successfully.
    QVERIFY(SettingsStore().sync());
}

void TestOptions::damagedSettingsAreToldOnce_data() {
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("language"); // what could be read of it
    // A cut file keeps the line that was read whole; a folder in the file's place yields nothing,
    // so the language reads as empty.
    QTest::newRow("a cut file") << false << "brisko_en.qm";
    QTest::newRow("a folder in its place") << true << "";
}

// A settings file that could not be read whole, or at all, is told at the start with the
// program's error box, once: what could be read stays, the original is kept beside the
// file, which is written again, so that the next start has nothing to tell.
void TestOptions::damagedSettingsAreToldOnce() {
    QFETCH(bool, folder);
    QFETCH(QString, language);
    QVERIFY(SettingsStore().sync());
    const QString path = SettingsStore().fileName();
    // The last line stops inside a key name with no '=', so it must not become a key.
    const QByteArray cut = "[General]\nLanguage=brisko_en.qm\nAccountPass";
    QFile::remove(path);
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    // Either a directory with a subfolder or the cut bytes is put where the settings file belongs.
    if (folder) {
        QVERIFY(QDir().mkpath(path + "/inside"));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(cut), qint64(cut.size()));
    }
    {
        ScriptedUserPrompt prompt;
        prompt.answer(QMessageBox::Ok);
        // One critical box, no parent, naming the file in native separators.
        settingssavereport::tellIfDamaged(nullptr);
        QCOMPARE(prompt.asked().size(), 1);
        const auto& box = prompt.asked().first();
        QCOMPARE(box.kind, ScriptedUserPrompt::Kind::Critical);
        QCOMPARE(box.title, QStringLiteral("Lỗi!"));
        QVERIFY2(box.text.startsWith(QStringLiteral("Tập tin tùy chỉnh bị lỗi hoặc không đọc "
                                                    "được:\n") +
                                     QDir::toNativeSeparators(path) + '\n'),
                 qPrintable(box.text));
        QCOMPARE(box.parent.data(), nullptr);
    }
    QCOMPARE(SettingsStore().text("Language"), language);
    // The partial key at the cut was dropped.
    QVERIFY(!SettingsStore().contains("AccountPass"));
    const QString kept = platform::damagedCopyPath(path);
    // Waits up to 20 seconds for the rewritten file and the kept original to both exist.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(path).isFile() && QFileInfo::exists(kept), 20000);
    if (folder) {
        // A folder is kept whole, subfolder included; a cut file is kept byte for byte.
        QVERIFY(QFileInfo(kept + "/inside").isDir());
    } else {
        QFile copy(kept);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), cut);
    }
    // Told once; and a start that reads the new file (the same file under another name)
    // has nothing to tell either: no answer is queued, a box would end the test.
    ScriptedUserPrompt none;
    settingssavereport::tellIfDamaged(nullptr);
    QTemporaryDir other;
    // A link to the settings folder gives the same file under another path.
    QVERIFY(QFile::link(QFileInfo(path).absolutePath(), other.filePath("config")));
    const QString again = other.filePath("config/") + QFileInfo(path).fileName();
    // No damage notice is pending for that file once it has been rewritten.
    QVERIFY(!platform::SettingsFile::of(again).takeDamageNotice());
    QCOMPARE(SettingsStore(again).text("Language"), language);
    QVERIFY(none.asked().isEmpty());
    // The kept original is removed so a later run starts without it.
    if (folder)
        QVERIFY(QDir(kept).removeRecursively());
    else
        QVERIFY(QFile::remove(kept));
}

void TestOptions::aboutTexts_data() {
    QTest::addColumn<QString>("buildDate");
    QTest::addColumn<QString>("shown");
    // The input has the form of the standard __DATE__ macro, month abbreviation first and year
    // last.
    QTest::newRow("as released") << "Feb 14 2017"
                                 << "2017/02/14";
    // __DATE__ pads a one-digit day with a space; the shown text pads it with a zero.
    QTest::newRow("one-digit day, padded") << "Feb  4 2017"
                                           << "2017/02/04";
    // Input of any other shape gives an empty text.
    QTest::newRow("not a date") << "14/02/2017"
                                << "";
}

void TestOptions::aboutTexts() {
    QFETCH(QString, buildDate);
    QFETCH(QString, shown);
    QCOMPARE(dialogabout::releaseDateText(buildDate), shown);
}

void TestOptions::aboutDialog() {
    QCoreApplication::setApplicationVersion(QStringLiteral("5.3.0"));
    storeOnly({});
    dialogabout about;
    // The version label adds a build number to the application version set above.
    QCOMPARE(child<QLabel>(about, "lb_value_version")->text(), QStringLiteral("5.3.0 build 174"));
    QCOMPARE(child<QLabel>(about, "lb_value_release")->text(), QStringLiteral("2017/02/14"));
    QVERIFY(child<QLabel>(about, "lb_contact")
                ->text()
                .contains(QStringLiteral("href=\"https://www.") +
                          QString::fromStdString(hosts::webHost()) + QStringLiteral("/support\"")));
    // No frame, and not kept on top while StayOnTop is absent.
    QVERIFY(about.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(!(about.windowFlags() & Qt::WindowStaysOnTopHint));

    // A language change keeps the version and date.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&about, &change);
    QCOMPARE(child<QLabel>(about, "lb_value_version")->text(), QStringLiteral("5.3.0 build 174"));
    // After retranslation the contact text starts with its translated label followed by the link.
    QVERIFY(child<QLabel>(about, "lb_contact")->text().startsWith(QStringLiteral("Liên hệ: <a")));

    // Dragged with the left button alone.
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    const QPoint start = about.pos();
    const QPoint grip(200, 40);
    const QPoint to = grip + QPoint(30, 20);
    // Sends a synthetic mouse event carrying the same point as local and window position, plus its
    // global position.
    auto mouse = [&about](QEvent::Type type, QPoint at, Qt::MouseButton button,
                          Qt::MouseButtons held) {
        QMouseEvent event(type, at, at, about.mapToGlobal(at), button, held, {});
        QCoreApplication::sendEvent(&about, &event);
    };
    mouse(QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
    // A move while the right button is also held does not move the dialog.
    mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton | Qt::RightButton);
    QCOMPARE(about.pos(), start);
    mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    // With the left button alone the dialog moves by the same (30, 20) the mouse moved from the
    // grip.
    QCOMPARE(about.pos(), start + QPoint(30, 20));

    child<QPushButton>(about, "btnClose")->click();
    QVERIFY(!about.isVisible());

    // With StayOnTop stored, a newly built about box carries the stay-on-top flag.
    SettingsStore().setValue(SettingsKeys::StayOnTop, true);
    dialogabout onTop;
    QVERIFY(onTop.windowFlags() & Qt::WindowStaysOnTopHint);
}

QTEST_MAIN(TestOptions)
#include "test_options.moc"
