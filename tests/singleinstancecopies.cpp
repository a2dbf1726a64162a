#include "tests/singleinstancecopies.h"

#include "app/startup.h"
#include "platform/userfolders.h"
#include "tests/support/filemodesinforce.h"

#include <QFileInfo>
#include <QSocketNotifier>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>

// The copy: a start as main() makes it (the lock, then the hand-over with the message),
// which says every step of the lock it reaches and waits at the one it is told to stop at
// until the test says "go". Once it runs it says each message it receives, and ends as the
// program does (release) when the test says "end".
namespace copy {

bool g_stops = false;
Step g_stopAt = Step::InTheWay;

void say(const QByteArray& line) {
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Read byte by byte, so that no buffer keeps what the other reader of the input needs.
bool readLine(QByteArray& line) {
    line.clear();
    char c = 0;
    while (::read(STDIN_FILENO, &c, 1) == 1) {
        if (c == '\n')
            return true;
        line += c;
    }
    return false; // the test is gone
}

void onStep(Step step) {
    say(QByteArray("step ") + nameOf(step));
    if (!g_stops || step != g_stopAt)
        return;
    say(QByteArray("stopped ") + nameOf(step));
    QByteArray line;
    while (readLine(line) && line != "go") {
    }
}

const char* nameOf(SingleInstance::LockFailure failure) {
    switch (failure) {
    case SingleInstance::LockFailure::None:
        return "None";
    case SingleInstance::LockFailure::CannotCreate:
        return "CannotCreate";
    case SingleInstance::LockFailure::FolderInTheWay:
        return "FolderInTheWay";
    case SingleInstance::LockFailure::NotOurs:
        return "NotOurs";
    case SingleInstance::LockFailure::AnotherUsersCopy:
        return "AnotherUsersCopy";
    case SingleInstance::LockFailure::PlainProcess:
        return "PlainProcess";
    case SingleInstance::LockFailure::HolderUnseen:
        return "HolderUnseen";
    case SingleInstance::LockFailure::StandInTaken:
        return "StandInTaken";
    }
    return "?";
}

// Arguments: --copy ID STEP MESSAGE, STEP "-" for none. With BRISKO_TEST_MODES_IN_FORCE
// set, file modes bind the copy as they bind an ordinary user, root or not;
// BRISKO_TEST_RUNTIME_ROOT and BRISKO_TEST_TEMPORARY_ROOT put the places of the user's
// lock folder there.
int run(int argc, char** argv) {
    if (qEnvironmentVariableIsSet("BRISKO_TEST_MODES_IN_FORCE"))
        letGoOfFileModeOverrides();
    platform::setUserLockRootsForTests(qEnvironmentVariable("BRISKO_TEST_RUNTIME_ROOT"),
                                       qEnvironmentVariable("BRISKO_TEST_TEMPORARY_ROOT"));
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    for (const auto& known : kSteps) {
        if (arguments.at(3) == QLatin1String(known.second)) {
            g_stops = true;
            g_stopAt = known.first;
        }
    }
    SingleInstance::setStepHookForTests(&onStep);
    SingleInstance instance(arguments.at(2));
    // As main() hands over, with time enough for the test to let a stopped copy go on.
    const startup::HandOver handedOver = startup::handOver(instance, arguments.at(4), 120000, 20);
    if (handedOver.delivered) {
        say("handed over");
        return 0;
    }
    if (instance.lockFailed()) {
        say("failed");
        say(QByteArray("failure ") + nameOf(instance.lockFailure()) + ' ' +
            QFile::encodeName(instance.inTheWayPath()) + ' ' +
            QByteArray::number(instance.otherOwner()));
        return 2;
    }
    if (handedOver.otherCopyRuns) {
        say("silent");
        return 1;
    }
    for (const SingleInstance::ForeignFolder& foreign : instance.foreignFolders())
        say("foreign " + QFile::encodeName(foreign.path) + ' ' + QByteArray::number(foreign.owner));
    say("running");
    QObject::connect(&instance, &SingleInstance::messageReceived,
                     [](const QString& message) { say("message " + message.toUtf8()); });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        QByteArray line;
        if (readLine(line) && line != "end")
            return;
        input.setEnabled(false);
        instance.release();
        say("ended");
        QCoreApplication::quit();
    });
    return QCoreApplication::exec();
}

} // namespace copy

// The holder: a process of another user that holds a lock file and listens beside it, on
// a socket that is its own alone, as a copy started with sudo that kept the environment
// does. It opens the file and makes the socket while it is still root (such a copy opens
// the user's own files too), then becomes the other user, says "holding", and holds until
// its input ends. Arguments: --hold LOCK SOCKET UID.
namespace holder {

int run(char** argv) {
    const uid_t uid = uid_t(std::strtoul(argv[4], nullptr, 10));
    const int fd = ::open(argv[2], O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
        return 1;
    // Bound through the folder's descriptor: the path may be longer than an address holds.
    const QFileInfo socket(QFile::decodeName(argv[3]));
    const int folder = ::open(QFile::encodeName(socket.absolutePath()).constData(),
                              O_PATH | O_DIRECTORY | O_CLOEXEC);
    const QByteArray name = QFile::encodeName(socket.fileName());
    const QByteArray address = "/proc/self/fd/" + QByteArray::number(folder) + '/' + name;
    sockaddr_un to{};
    to.sun_family = AF_UNIX;
    if (folder < 0 || size_t(address.size()) >= sizeof to.sun_path)
        return 2;
    std::memcpy(to.sun_path, address.constData(), size_t(address.size()));
    ::unlinkat(folder, name.constData(), 0);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::bind(listener, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 ||
        ::listen(listener, 8) != 0 || ::fchmodat(folder, name.constData(), 0700, 0) != 0 ||
        ::fchownat(folder, name.constData(), uid, uid, 0) != 0)
        return 3;
    if (::setresgid(uid, uid, uid) != 0 || ::setresuid(uid, uid, uid) != 0)
        return 4;
    std::puts("holding");
    std::fflush(stdout);
    char c = 0;
    while (::read(STDIN_FILENO, &c, 1) > 0) {
    }
    return 0;
}

} // namespace holder
