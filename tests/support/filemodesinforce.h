#pragma once
// Runs code with file modes in force, as they are for an ordinary user: a process running
// as root (as the tests may) reads any file whatever its mode, so a file of mode 0200
// would read as if nothing were wrong with it. `run` runs on a thread of its own that has
// let go of its capabilities to pass over file modes, for good (access() would take back
// the ones only set aside), and the thread goes with them; threads it starts inherit
// that. Without them there is nothing to let go of. Whether the modes are in force is
// the test's to check (a file of mode 0200 does not open), and a failure inside `run` is
// the caller's to see afterwards (QTest::currentTestFailed).
#include <QByteArray>
#include <QFile>
#include <QString>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

// Lets go of the calling thread's capabilities to pass over file modes, for good; the
// threads it starts from then on inherit that. A child process that calls it first thing
// in main() runs with file modes in force throughout.
inline void letGoOfFileModeOverrides() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct caps[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, caps) == 0) {
        const __u32 passOver = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
        caps[0].effective &= ~passOver;
        caps[0].permitted &= ~passOver;
        caps[0].inheritable &= ~passOver;
        ::syscall(SYS_capset, &header, caps);
    }
}

template <class Run> void withFileModesInForce(Run run) {
    std::thread thread([&run] {
        letGoOfFileModeOverrides();
        run();
    });
    thread.join();
}

// Reads a file as its owner can: a file its owner may not read (a damaged store of mode
// 0200, kept aside as it was) gets the owner's read bit for the read, and its own mode
// back afterwards. Only root reads such a file as it stands. What cannot be read reads as
// nothing.
inline QByteArray readAsOwner(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    const bool lent = ::stat(name.constData(), &info) == 0 && S_ISREG(info.st_mode) &&
                      (info.st_mode & S_IRUSR) == 0 &&
                      ::chmod(name.constData(), (info.st_mode & 07777) | S_IRUSR) == 0;
    QFile file(path);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (lent)
        ::chmod(name.constData(), info.st_mode & 07777);
    return bytes;
}
