// briskotool: the desktop client. One running copy per user; a later start hands its
// command line to the running copy and ends.
#include "app/rootrefusal.h"
#include "app/startup.h"
#include "core/briskologger.h"
#include "core/ganalytics.h"
#include "core/globals.h"
#include "core/linkopener.h"
#include "core/localpaths.h"
#include "core/opensslthreads.h"
#include "core/updatehelper.h"
#include "core/windowposition.h"
#include "mainwindow/mainform.h"
#include "mainwindow/programexit.h"
#include "mainwindow/sessionend.h"
#include "platform/endsignals.h"
#include "platform/hostconfig.h"
#include "platform/openfilelimit.h"
#include "platform/rootsession.h"
#include "platform/settingsstore.h"
#include "platform/singleinstance.h"
#include "platform/userfolders.h"

#include <QApplication>
#include <QDir>
#include <QThread>
#include <QTranslator>

#include <curl/curl.h>

#include <cstdio>
#include <functional>

namespace {

// BRISKO_PRINT_MESSAGES=1 writes this copy's own message, what it receives from later
// copies, and "ready" once it listens, to the standard output: for watching the hand-over
// from outside.
void printMessages(SingleInstance& instance, const QString& own) {
    std::printf("message (own): %s\nready\n", own.toUtf8().constData());
    std::fflush(stdout);
    QObject::connect(&instance, &SingleInstance::messageReceived, [](const QString& message) {
        const bool gui = QThread::currentThread() == QCoreApplication::instance()->thread();
        std::printf("message (%s thread): %s\n", gui ? "gui" : "other",
                    message.toUtf8().constData());
        std::fflush(stdout);
    });
}

// Why this copy can neither run nor hand over, told in a box.
void tellLockFailure(const SingleInstance& instance) {
    switch (instance.lockFailure()) {
    case SingleInstance::LockFailure::FolderInTheWay:
        startup::tellFolderAtLock(instance.inTheWayPath());
        break;
    case SingleInstance::LockFailure::NotOurs:
        startup::tellNotOursAtLock(instance.inTheWayPath());
        break;
    case SingleInstance::LockFailure::AnotherUsersCopy:
        startup::tellAnotherUsersCopy(instance.otherOwner(), instance.inTheWayPath(),
                                      instance.holderPid());
        break;
    case SingleInstance::LockFailure::PlainProcess:
        startup::tellLockHeldByProcess(instance.otherOwner(), instance.inTheWayPath(),
                                       instance.holderPid(), instance.holderCommand());
        break;
    case SingleInstance::LockFailure::HolderUnseen:
        startup::tellHolderUnseen(instance.otherOwner(), instance.inTheWayPath());
        break;
    case SingleInstance::LockFailure::StandInTaken:
        startup::tellStandInTaken(instance.inTheWayPath(), instance.otherOwner());
        break;
    case SingleInstance::LockFailure::CannotCreate:
    case SingleInstance::LockFailure::None:
        startup::tellLockFailure(instance.lockFolders(), instance.error(), instance.errorFolder());
        break;
    }
}

} // namespace

int main(int argc, char** argv) {
    // Qt 5 reads translated source texts as UTF-8 already; arguments and paths follow.
    startup::useUtf8ForLocalText();
    // Root in another user's session ends here, before anything reads or writes a file
    // there (the toolkit's start included).
    platform::Refusal refusal;
    if (platform::refuseRootInAnotherUsersSession(QString(), &refusal))
        return startup::endRefusedRootStart(refusal, argc, argv);
    platform::raiseOpenFileLimit();
    QApplication::setDesktopSettingsAware(false);
    QCoreApplication::setOrganizationName(QStringLiteral("Brisko"));
    QCoreApplication::setOrganizationDomain(QString::fromStdString(hosts::webHost()));
    QCoreApplication::setApplicationName(QStringLiteral("Brisko Tool"));
    QCoreApplication::setApplicationVersion(QStringLiteral("5.3.0"));
    SessionEnd::beforeApplication();
    QApplication app(argc, argv);
    windowposition::placeFramelessWindows();
    // Links a label opens start their browser as every program we start is started.
    LinkOpener linkOpener;

    // The language of the boxes a start may show before it runs. Nothing is stored yet:
    // a start that hands over leaves the settings to the running copy.
    SettingsStore settings;
    QTranslator translator;
    startup::loadTranslation(translator, settings, false);
    QTranslator toolkitTranslator;
    startup::loadToolkitTranslation(toolkitTranslator, settings);

    // Starts that share the settings or the transfer lists are one copy.
    SingleInstance instance(QStringLiteral("briskotool"), SingleInstance::defaultFolders()
                                                              << transferListsFolder());
    const QString message =
        startup::buildStartupMessage(QCoreApplication::arguments().mid(1), QDir::currentPath());
    startup::HandOver handedOver;
    {
        startup::EndingCopyNotice notice;
        handedOver = startup::handOver(instance, message, 5000, 200, startup::kEndingCopyWaitMs,
                                       std::ref(notice));
    }
    if (handedOver.delivered || handedOver.cancelled)
        return 0;
    // No start ends without a window and without saying why. One that does not run ends
    // here, having written nothing: the files are the running copy's (another user's, whose
    // settings this user may not even read, and would take for damaged).
    if (instance.lockFailed()) {
        // Without the lock a later copy could not find this one, and two copies would run
        // the same transfers into the same files.
        tellLockFailure(instance);
        return 1;
    }
    if (handedOver.otherCopyRuns) {
        startup::tellRunningCopySilent(instance.heldLockPath(), instance.holderPid());
        return 1;
    }
    programexit::setInstanceStopListening([&instance] { instance.stopListening(); });
    programexit::setInstanceRelease([&instance] { instance.release(); });
    UpdateHelper::setProgramEnd(&programexit::quit);

    startup::loadTranslation(translator, settings);
    analytics = new GAnalytics(&app, QStringLiteral("UA-00000000-1"), QString());
    analytics->readSystemInfo();
    statisticsLogger = new BriskoLogger;

    // Never deleted: it lives as long as the process.
    auto* window = new MainForm;
    // From here on a SIGTERM, SIGINT or SIGHUP ends the program through its own end.
    EndSignals endSignals;
    QObject::connect(&endSignals, &EndSignals::received, window, &MainForm::endBySignal);
    // And so does the session manager's quit, or the display going away.
    new SessionEnd(window);
    window->handleMessage(message);

    curl_global_init(CURL_GLOBAL_ALL);
    opensslThreadSetup();

    QObject::connect(&instance, &SingleInstance::messageReceived, window, &MainForm::handleMessage);
    QObject::connect(window, &MainForm::needtoShow, window,
                     [window] { startup::activateWindow(window); });
    if (qEnvironmentVariableIsSet("BRISKO_PRINT_MESSAGES"))
        printMessages(instance, message);
    // What the user must mend: said once the messages of later starts have somewhere to go.
    for (const SingleInstance::ForeignFolder& foreign : instance.foreignFolders())
        startup::tellForeignFolder(foreign.path, foreign.owner);

    startup::applyProxy(settings);
    startup::installCaBundle(platform::programFolder() + QStringLiteral("/ca.crt"));
    // What the install script of a self-update left, for the login's update check.
    UpdateHelper::foldInstallStatus();

    window->showLogin(true);
    // Nothing of ours ends the event loop: every end goes through programexit. One that
    // somebody else ended is the same end, where it stands: no loop runs any more.
    const int status = app.exec();
    window->stopForEndNow();
    programexit::end(status);
}
