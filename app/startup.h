#pragma once
// The steps of the program's start-up that can stand on their own: the start-up
// message, the hand-over to a running copy, proxy, translation, CA bundle and bringing
// a window forward. main() strings them together.
#include <QMessageBox>
#include <QNetworkProxy>
#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <functional>
#include <memory>

class QTranslator;
class QWidget;
class SettingsStore;
class SingleInstance;

namespace startup {

// Command lines, paths and file names are UTF-8 whatever the locale says (a C locale
// would otherwise turn the arguments into Latin-1 or question marks). Before the
// application object exists.
void useUtf8ForLocalText();

// The message this copy hands over: with "-d" first, the arguments as they are (the "-d"
// included); otherwise each argument as a clean absolute path against currentFolder.
// Joined by "|"; empty without arguments. `arguments` excludes the program name.
QString buildStartupMessage(const QStringList& arguments, const QString& currentFolder);

struct HandOver {
    bool otherCopyRuns = false; // this copy is not the running one
    bool delivered = false;     // and has handed its message over: it ends
    bool cancelled = false;     // the user stopped waiting for a copy that ends: it ends
    int attempts = 0;
};

// How long a start waits for a running copy that has said it ends, when nobody is shown
// that it waits: that copy lets go once the settings and the transfer lists are written
// (the closing wait of the lists at most, and a moment for the settings).
constexpr int kEndingCopyWaitMs = 15000;

// What a start does while the running copy ends, at each pause instead of sleeping
// `pauseMs`: false once the user no longer wants to wait.
using EndingWait = std::function<bool(int pauseMs)>;

// When another copy runs, hands it the message, trying again after a short pause while
// it fails (the other copy may not listen yet), for at most budgetMs in all. While the
// copy holding the lock has said that it ends (SingleInstance::runningCopyEnds): with
// `whileEnding` the start waits for it as long as that says so, otherwise for endingMs at
// most. A copy that ends (or dies) meanwhile leaves its lock to this one, which then is
// the running one.
HandOver handOver(SingleInstance& instance, const QString& message, int budgetMs = 5000,
                  int pauseMs = 200, int endingMs = kEndingCopyWaitMs,
                  const EndingWait& whileEnding = {});

// The small window a start shows while the running copy ends, from the first pause on:
// it says that the program opens once that copy has ended, and offers to stop waiting.
// Used as handOver's EndingWait; the window goes with the object.
class EndingCopyNotice {
public:
    EndingCopyNotice();
    ~EndingCopyNotice();
    EndingCopyNotice(const EndingCopyNotice&) = delete;
    EndingCopyNotice& operator=(const EndingCopyNotice&) = delete;
    bool operator()(int pauseMs);

private:
    std::unique_ptr<QMessageBox> window_;
    bool stopped_ = false;
};

// The toolkit's proxy as the settings choose it; DefaultProxy (leave the toolkit alone)
// when none is chosen or its host is empty.
QNetworkProxy chosenProxy(const SettingsStore& settings);
// Sets chosenProxy() as the toolkit's proxy and makes the transfers follow the proxy
// settings on every new handle.
void applyProxy(const SettingsStore& settings);

// Loads the translation the "Language" setting names from the program folder's "lang"
// folder ("brisko_vi.qm", stored unless `storeDefault` is false, when none is set) and
// installs the translator, loaded or not. True when the file was loaded. A start that
// may still hand over stores nothing: the settings are the running copy's to write.
bool loadTranslation(QTranslator& translator, SettingsStore& settings, bool storeDefault = true);
// Loads and installs the toolkit's own translation (its buttons and choosers) for the
// language the "Language" setting names, where the system has one; false when it has none.
bool loadToolkitTranslation(QTranslator& translator, const SettingsStore& settings);

// Tells the user that this copy cannot run, as no single-copy lock could be made in any
// of `folders`, for the reason `error` (an errno) met in `errorFolder`, and logs it.
void tellLockFailure(const QStringList& folders, int error, const QString& errorFolder);
// Tells the user that this copy cannot run, as a folder that cannot be removed (one with
// files in it) stands at the single-copy lock's path `lockPath`, and logs it.
void tellFolderAtLock(const QString& lockPath);
// Tells the user that this copy cannot run, as another user's file (or folder) stands at
// `path`, the single-copy lock's or its folder's, and cannot be replaced, and logs it.
void tellNotOursAtLock(const QString& path);
// Tells the user that this copy cannot run, as a live copy (the process `pid`, where
// known) holds the single-copy lock `lockPath` but took no message and has not said that it
// ends, and logs it.
void tellRunningCopySilent(const QString& lockPath, pid_t pid);
// Tells the user that this copy cannot run, as no lock could be made in the folders of its
// files and something of `owner`'s (the user's own, or another user's) stands at `path`, the
// place of the user's lock folder, and how to clear it; and logs it.
void tellStandInTaken(const QString& path, uid_t owner);
// Tells the user that this copy cannot run, as a copy of another user's (`owner`: one
// started with sudo that kept the environment; the process `pid` where known) holds the
// single-copy lock `lockPath` of the user's files, and cannot be handed anything; and logs it.
void tellAnotherUsersCopy(uid_t owner, const QString& lockPath, pid_t pid = 0);
// Tells the user that this copy cannot run, as a process that is no copy and takes no
// message holds the single-copy lock `lockPath`: `owner`'s process `pid` with the command
// name `command`, or (`pid` 0) one that cannot be named from here; and logs it.
void tellLockHeldByProcess(uid_t owner, const QString& lockPath, pid_t pid, const QString& command);
// Tells the user that this copy cannot run, as the single-copy lock `lockPath` is `owner`'s,
// cannot be opened, and may be held by a process that cannot be seen from here; what to do
// either way; and logs it.
void tellHolderUnseen(uid_t owner, const QString& lockPath);
// Warns the user that nothing can be kept in `folder`, which belongs to `owner`: what the
// program keeps there that is not read or kept, and how to give it back (a command quoted
// for the shell); logs it. Once a run for the folder (foreignstorenotice::tellFolder). The
// program goes on.
void tellForeignFolder(const QString& folder, uid_t owner);

// Every transfer, and the toolkit's own TLS, trusts the certificates in this PEM file.
void installCaBundle(const QString& path);

// Brings a window forward: not minimised, raised, focused.
void activateWindow(QWidget* window);

} // namespace startup
