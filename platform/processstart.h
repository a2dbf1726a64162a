#pragma once
// How every program the program starts is started (players, xdg-open, 7-Zip, installers,
// the update script, itself). A program we start inherits none of our descriptors but its
// three standard streams: a download's open file would keep that file's lock for as long
// as the player lives, a connection would stay open under the server, and libcurl (and
// more than one library) opens descriptors that do not close on exec. Nor does it inherit
// the signals we ignore or block, nor our handlers meanwhile, nor our raised limit of open
// files (platform/openfilelimit.h).
#include <QProcess>
#include <QString>
#include <QStringList>

namespace platform {

// Starts `program` (looked up on PATH unless it names a path) with `arguments`, in a session
// of its own and not as a child of ours, so that it outlives us and leaves no process to
// reap; its standard streams are the null device. False, with errno, when it could not be
// started (not found, not executable, no such working folder).
bool startDetachedProgram(const QString& program, const QStringList& arguments,
                          const QString& workingFolder = QString());

// For a child of fork() that goes on without exec under a user we trust less (root's refusal,
// shown as the session's user): a session of its own, so that no terminal of ours is its
// controlling one; its standard streams on the null device; none of our other descriptors;
// every signal handled the default way and none blocked. False when the null device could
// not be opened (the streams are then as they were).
bool detachForkedChild();

// A QProcess whose program keeps, of our descriptors, only its standard streams; for the
// programs we wait for or read (7-Zip, an installer). A subclass that prepares the child
// further calls this one's setupChildProcess() first.
//
// Qt starts a QProcess of a subclass with a plain fork, and reaps its child from a SIGCHLD
// handler as soon as it ends, while QProcess keeps its number (and QProcess::kill() sends to
// it) until the event loop hears of the end: meanwhile the number may go to another process.
// So the child is held by a descriptor of its own (a pidfd), taken while it waits for it before
// its program starts, and this class's kill() and terminate() go through it alone; its end
// signals nothing that has ended. They are QProcess's names, not its overrides: call them
// through a ChildProcess, never through a QProcess.
class ChildProcess : public QProcess {
public:
    using QProcess::QProcess;
    ~ChildProcess() override;

    // QProcess's, with the child held from its start.
    void start(const QString& program, const QStringList& arguments,
               OpenMode mode = ReadWrite);
    // Through the descriptor: to the child while it is ours, else to nobody.
    void kill();
    void terminate();

protected:
    void setupChildProcess() override;

private:
    void signal(int number) const;
    void release();

    int m_pidfd = -1;
    int m_gate[2] = {-1, -1}; // the child starts its program once the parent holds it
};

} // namespace platform
