/*
 * Runs the start-up steps that main() calls one by one: it makes UTF-8 the locale's codec, builds
 * the message handed to a running copy, and loops over SingleInstance to hand it over, retry, or
 * wait for a copy that ends. EndingCopyNotice can stand in for the pauses of that loop, keeping
 * its window and the user's choice to stop across calls. The rest picks the proxy and the
 * translations from the SettingsStore, installs a CA bundle, brings a window forward, and runs the
 * tell functions, each of which logs in English with qWarning and then shows one critical box.
 * Their text goes through QCoreApplication::translate, so it appears in the loaded language only
 * after loadTranslation has installed a translator.
 */
#include "app/startup.h"

#include "api/curlhandle.h"
#include "core/foreignstorenotice.h"
#include "core/proxysettings.h"
#include "core/userprompt.h"
#include "platform/settingskeys.h"
#include "platform/settingsstore.h"
#include "platform/singleinstance.h"
#include "platform/storefile.h"
#include "platform/userfolders.h"
#include "platform/usertext.h"
#include "platform/writefailure.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QTextCodec>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

#include <cerrno>
#include <unistd.h>

namespace startup {

namespace {

// The MIB number QTextCodec uses for UTF-8, compared with and looked up by the locale codec below.
constexpr int kUtf8Mib = 106;

} // namespace

void useUtf8ForLocalText() {
    const QTextCodec* codec = QTextCodec::codecForLocale();
    // A locale codec that is already UTF-8 is left as it is; a missing one, or any other, such as
    // Latin-1 under a C locale, is replaced.
    if (!codec || codec->mibEnum() != kUtf8Mib)
        QTextCodec::setCodecForLocale(QTextCodec::codecForMib(kUtf8Mib));
}

QString buildStartupMessage(const QStringList& arguments, const QString& currentFolder) {
    if (arguments.isEmpty())
        return QString();
    // Only the first argument is checked: ["-d","x","y"] becomes "-d|x|y", with no path made
    // absolute, while a "-d" further on is treated as a path.
    if (arguments.first() == QLatin1String("-d"))
        return arguments.join(QLatin1Char('|'));
    const QDir folder(currentFolder);
    QStringList paths;
    // absoluteFilePath leaves absolute arguments as they are and cleanPath drops "." and "..":
    // with currentFolder "/home/a", "../b/./c.txt" becomes "/home/b/c.txt".
    for (const QString& argument : arguments)
        paths << QDir::cleanPath(folder.absoluteFilePath(argument));
    return paths.join(QLatin1Char('|'));
}

HandOver handOver(SingleInstance& instance, const QString& message, int budgetMs, int pauseMs,
                  int endingMs, const EndingWait& whileEnding) {
    HandOver result;
    // With no other copy, the result returns at once with every flag false and attempts at 0.
    result.otherCopyRuns = instance.isRunning();
    if (!result.otherCopyRuns)
        return result;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        ++result.attempts;
        // The time left is never below 1 ms, so sendMessage always gets a positive timeout: with a
        // budget of 5000 and 5200 ms gone, left is 1.
        const int left = qMax(1, budgetMs - int(clock.elapsed()));
        if (instance.sendMessage(message, left)) {
            result.delivered = true;
            return result;
        }
        // The copy that held the lock ended meanwhile: this one runs now, or could not
        // take the lock, which is told as such.
        if (instance.takeOverIfFree() || !instance.isRunning()) {
            result.otherCopyRuns = false;
            return result;
        }
        // A copy that said it ends lets go of the lock once its files are written. Any
        // other that takes no message (not listening yet, or hung, or with its sockets
        // gone) is tried for the budget only, and then told.
        const bool ending = instance.runningCopyEnds();
        // With a callback, each call to it stands in for the pause and the clock restarts, so the
        // budget never runs out while the running copy keeps saying that it ends; only the
        // callback's false ends the wait, and it is reported as cancelled.
        if (ending && whileEnding) {
            if (!whileEnding(pauseMs)) {
                result.cancelled = true;
                return result;
            }
            // A copy that listens again is a new one, with the whole budget for it.
            clock.restart();
            continue;
        }
        // Without a callback, the budget only grows, once, and is still counted from the first
        // attempt: a budget of 5000 becomes 15000 from that same start, not 15000 more.
        if (ending && budgetMs < endingMs)
            budgetMs = endingMs;
        // The loop gives up before a pause that would reach the budget. With a budget of 5000,
        // 4850 ms gone and a pause of 200, 5050 >= 5000, so it returns with otherCopyRuns true and
        // delivered false, and the caller decides what to tell.
        if (clock.elapsed() + pauseMs >= budgetMs)
            return result;
        // This sleep blocks the thread, and no events are handled during it; only the callback
        // path keeps a window alive.
        QThread::msleep(static_cast<unsigned long>(pauseMs));
    }
}

EndingCopyNotice::EndingCopyNotice() = default;

EndingCopyNotice::~EndingCopyNotice() = default;

bool EndingCopyNotice::operator()(int pauseMs) {
    // The window is made on the first call only; later calls reuse it and only pause.
    if (!window_) {
        qWarning("waiting for the running copy to end: it holds the single-copy lock and no "
                 "longer listens");
        window_ = std::make_unique<QMessageBox>(
            QMessageBox::Information, QStringLiteral("Brisko Tool"),
            QCoreApplication::translate("QApplication",
                                        "Brisko Tool đang đóng bản đang chạy.\n"
                                        "Chương trình sẽ mở ngay khi bản đó đóng xong."),
            QMessageBox::NoButton);
        // Qt has no Vietnamese for its own buttons.
        window_->addButton(QCoreApplication::translate("QApplication", "Hủy"),
                           QMessageBox::RejectRole);
        // Being non-modal, show() returns at once, and the pause's event loop below keeps the box
        // drawn and its button answering.
        window_->setModal(false);
        // finished fires whether the box is closed by its button or by the window's close;
        // stopped_ then stays true for the object's life, so every later call returns false.
        QObject::connect(window_.get(), &QMessageBox::finished, [this] { stopped_ = true; });
        window_->show();
    }
    // A local event loop runs for pauseMs in place of a sleep. It quits only on the timer, so a
    // click on the button is seen when the current pause ends.
    QEventLoop pause;
    QTimer::singleShot(pauseMs, &pause, &QEventLoop::quit);
    pause.exec();
    if (stopped_)
        qWarning("the start stopped waiting for the running copy to end");
    return !stopped_;
}

QNetworkProxy chosenProxy(const SettingsStore& settings) {
    QString host;
    int port = 0;
    // Any value other than 1 or 2, including the default 0, leaves the host empty and so gives
    // DefaultProxy.
    switch (settings.integer(SettingsKeys::UseProxy, 0)) {
    case 1: { // the system's
        const QString system = getSystemProxy();
        if (system.trimmed().isEmpty())
            break;
        // "host:port" splits at the colons: "proxy.local:3128" gives host "proxy.local" and port
        // 3128, while a string without a colon gives port 0, because value(1) is empty.
        const QStringList parts = system.split(QLatin1Char(':'));
        host = parts.at(0);
        port = parts.value(1).toInt();
        break;
    }
    case 2: // typed in the options
        host = settings.text(SettingsKeys::HttpProxy);
        port = settings.integer(SettingsKeys::HttpPort, 0);
        break;
    default:
        break;
    }
    if (host.isEmpty())
        return QNetworkProxy(QNetworkProxy::DefaultProxy);
    // The port is cast to 16 bits as it is; a typed-in port of 0 stays 0.
    return QNetworkProxy(QNetworkProxy::HttpProxy, host, static_cast<quint16>(port));
}

void applyProxy(const SettingsStore& settings) {
    const QNetworkProxy proxy = chosenProxy(settings);
    // A DefaultProxy leaves the application proxy as it was set before.
    if (proxy.type() == QNetworkProxy::HttpProxy)
        QNetworkProxy::setApplicationProxy(proxy);
    // The provider is set whatever the choice, so new handles follow the settings even when no
    // proxy is set here.
    utils::set_proxy_provider(&applyProxySettings);
}

namespace {

// The translation the settings name. Settings of another user's that this user may not
// read name none, and Vietnamese would be a guess: the language the environment asks for
// then, where it is one of the program's.
QString chosenLanguage(const SettingsStore& settings) {
    const QString named = settings.text(SettingsKeys::Language);
    // The branches work as follows: a named file is used as it is, and with no name and settings
    // that are not foreign the result is "brisko_vi.qm". Only with no name and foreign settings
    // does the session's language count: "ja" gives "brisko_ja.qm".
    if (!named.isEmpty() || !platform::foundForeign(settings.fileName()))
        return named.isEmpty() ? QStringLiteral("brisko_vi.qm") : named;
    return QStringLiteral("brisko_%1.qm").arg(platform::sessionLanguage());
}

} // namespace

bool loadTranslation(QTranslator& translator, SettingsStore& settings, bool storeDefault) {
    const QString language = chosenLanguage(settings);
    // The value stored is the one just chosen, so with foreign settings it is the session-language
    // file, not Vietnamese.
    if (storeDefault && settings.text(SettingsKeys::Language).isEmpty())
        settings.setValue(SettingsKeys::Language, language);
    // The path is the program folder, then "/lang/", then the file name, such as "<program
    // folder>/lang/brisko_vi.qm".
    const bool loaded =
        translator.load(platform::programFolder() + QStringLiteral("/lang/") + language);
    // The translator is installed even when loading failed; only the return value tells the two
    // cases apart.
    QCoreApplication::installTranslator(&translator);
    return loaded;
}

bool loadToolkitTranslation(QTranslator& translator, const SettingsStore& settings) {
    // "brisko_ja.qm" names the language "ja".
    static const QRegularExpression name(QStringLiteral("^brisko_([A-Za-z_]+)\\.qm$"));
    // A name that does not fit the pattern, such as one without the "brisko_" prefix, gives false
    // before any file is tried; "brisko_pt_BR.qm" captures "pt_BR".
    const QRegularExpressionMatch match = name.match(chosenLanguage(settings));
    if (!match.hasMatch())
        return false;
    // The file is looked up in the toolkit's own translations folder, for example "qtbase_pt_BR"
    // there, not in the program's lang folder.
    if (!translator.load(QStringLiteral("qtbase_") + match.captured(1),
                         QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        return false;
    // Unlike loadTranslation, the translator is installed only once it has loaded.
    QCoreApplication::installTranslator(&translator);
    return true;
}

namespace {

// Why this copy cannot run, in the error box of every start that ends so.
void tellCannotRun(const QString& why) {
    // Every box has the same translated title and only an Ok button, and it has no parent window,
    // because none may exist yet at start-up.
    UserPrompt::current()->critical(nullptr, QCoreApplication::translate("QApplication", "Lỗi!"),
                                    why, QMessageBox::Ok, QMessageBox::NoButton);
}

using platform::shellWord;
using platform::userName;

// "Bản đang chạy là tiến trình số N." where the system names the process.
QString processLine(pid_t pid) {
    // A pid of 0 or less gives an empty string, so the message then ends without a process line;
    // otherwise the line starts on its own line.
    return pid > 0 ? QLatin1Char('\n') + QCoreApplication::translate(
                                             "QApplication", "Bản đang chạy là tiến trình số %1.")
                                             .arg(pid)
                   : QString();
}

// Why no lock file could be made (in `folder`, the one the error is of), and what the user
// can do about it: each a sentence.
platform::WriteFailure lockFailureReason(int error, const QString& folder) {
    // Errors that mean the file system cannot lock at all, or that the lock file is being replaced
    // (EWOULDBLOCK, which is the same number as EAGAIN on Linux), get their own words; every other
    // error is described as a failed save would be.
    switch (error) {
    case ENOLCK:
    case EOPNOTSUPP:
        return {QCoreApplication::translate("QApplication",
                                            "Hệ thống tệp chứa thư mục %1 không hỗ trợ khóa tệp.")
                    .arg(QDir::toNativeSeparators(folder)),
                QCoreApplication::translate("QApplication",
                                            "Hãy bật dịch vụ khóa tệp của hệ thống tệp đó (với NFS "
                                            "là dịch vụ khóa của nó).")};
    case EWOULDBLOCK:
        return {QCoreApplication::translate("QApplication",
                                            "Một lần khởi động khác đang thay chỗ của tệp khóa."),
                QCoreApplication::translate("QApplication", "Hãy đợi một lát.")};
    default:
        // A full disk, a quota, a read-only disk, a refused folder...: as a save tells them.
        return platform::writeFailure(error, folder);
    }
}

} // namespace

void tellLockFailure(const QStringList& folders, int error, const QString& errorFolder) {
    // The English log line lists every folder tried together with the raw errno text, while the
    // box below gives the translated reason.
    qWarning("cannot run: no single-copy lock could be made in %s: %s (first in %s)",
             qUtf8Printable(folders.join(QStringLiteral(", "))),
             qUtf8Printable(qt_error_string(error)), qUtf8Printable(errorFolder));
    // The reason as it is, in the folder it is of, and what mends it: a disk is said to be
    // full only when it is.
    const platform::WriteFailure reason = lockFailureReason(error, errorFolder);
    QStringList shown;
    for (const QString& folder : folders)
        shown << QDir::toNativeSeparators(folder);
    // %1 is the folders, one to a line, %2 the reason and %3 what mends it, all from
    // lockFailureReason for the folder the error came from.
    tellCannotRun(QCoreApplication::translate(
                      "QApplication", "Brisko Tool không thể chạy: không tạo được tệp khóa ở thư "
                                      "mục nào trong số:\n%1\n%2\n%3 Sau đó, hãy mở lại chương "
                                      "trình.")
                      .arg(shown.join(QLatin1Char('\n')), reason.reason, reason.mend));
}

void tellFolderAtLock(const QString& lockPath) {
    qWarning("cannot run: a folder stands at the single-copy lock's path %s",
             qUtf8Printable(lockPath));
    tellCannotRun(QCoreApplication::translate(
                      "QApplication",
                      "Brisko Tool không thể chạy: ở chỗ của tệp khóa có một thư mục không trống\n"
                      "%1\nHãy di chuyển hoặc xóa thư mục đó, rồi mở lại chương trình.")
                      .arg(QDir::toNativeSeparators(lockPath)));
}

void tellNotOursAtLock(const QString& path) {
    qWarning("cannot run: another user's file or folder stands at the single-copy lock's place "
             "%s",
             qUtf8Printable(path));
    tellCannotRun(QCoreApplication::translate(
                      "QApplication",
                      "Brisko Tool không thể chạy: ở chỗ của tệp khóa có một tệp hoặc thư mục của "
                      "người dùng khác\n%1\nHãy di chuyển hoặc xóa nó (có thể cần quyền quản "
                      "trị), rồi mở lại chương trình.")
                      .arg(QDir::toNativeSeparators(path)));
}

void tellRunningCopySilent(const QString& lockPath, pid_t pid) {
    const QByteArray process =
        pid > 0 ? ", process " + QByteArray::number(static_cast<long long>(pid)) : QByteArray();
    qWarning("cannot run: a running copy holds the single-copy lock but takes no message (lock "
             "file %s%s)",
             qUtf8Printable(lockPath), process.constData());
    // Nothing was handed to it: a message counts only once its start has the answer.
    tellCannotRun(QCoreApplication::translate(
                      "QApplication",
                      "Brisko Tool đang chạy nhưng không trả lời, nên không mở thêm được (tệp khóa "
                      "%1).\nHãy đợi một lát rồi mở lại chương trình, hoặc đóng bản đang chạy.")
                      .arg(QDir::toNativeSeparators(lockPath)) +
                  processLine(pid));
}

void tellStandInTaken(const QString& path, uid_t owner) {
    const QString name = userName(owner);
    // When the owner is the effective user, the suggested command is a plain rm -rf; otherwise it
    // is sudo rm -rf. In both cases shellWord quotes the path for the shell.
    if (owner == ::geteuid()) {
        qWarning("cannot run: something of this user's own stands at %s, where the single-copy "
                 "lock's stand-in belongs, and no lock could be made elsewhere",
                 qUtf8Printable(path));
        tellCannotRun(
            QCoreApplication::translate(
                "QApplication",
                "Brisko Tool không thể chạy: các thư mục của bạn không giữ được tệp "
                "khóa, và ở chỗ dành cho tệp khóa thay thế %1 có một tệp hoặc thư mục "
                "của chính bạn, không phải thư mục riêng (chỉ mình bạn vào được) mà "
                "chương trình cần.\nHãy xóa nó, chẳng hạn bằng lệnh:\n%2\nrồi mở lại "
                "chương trình.")
                .arg(QDir::toNativeSeparators(path), QStringLiteral("rm -rf ") + shellWord(path)));
        return;
    }
    qWarning("cannot run: user %s holds %s, where the single-copy lock's stand-in belongs, and "
             "no lock could be made elsewhere",
             qUtf8Printable(name), qUtf8Printable(path));
    tellCannotRun(
        QCoreApplication::translate(
            "QApplication",
            "Brisko Tool không thể chạy: các thư mục của bạn không giữ được tệp khóa, và chỗ "
            "dành cho tệp khóa thay thế %1 đã bị người dùng %2 chiếm trước.\nHãy xóa nó (có "
            "thể cần quyền quản trị), chẳng hạn bằng lệnh:\n%3\nrồi mở lại chương trình.")
            .arg(QDir::toNativeSeparators(path), name,
                 QStringLiteral("sudo rm -rf ") + shellWord(path)));
}

void tellAnotherUsersCopy(uid_t owner, const QString& lockPath, pid_t pid) {
    const QString name = userName(owner);
    qWarning("cannot run: a copy of user %s holds the single-copy lock %s", qUtf8Printable(name),
             qUtf8Printable(lockPath));
    tellCannotRun(
        QCoreApplication::translate(
            "QApplication",
            "Brisko Tool đang chạy dưới người dùng %1 với chính các tập tin của bạn (tệp khóa "
            "%2), nên không mở thêm được và không chuyển được liên kết sang bản đó.\n"
            "Hãy đóng bản của người dùng %1 (có thể là bản đã mở bằng sudo), rồi mở lại "
            "chương trình.")
            .arg(name, QDir::toNativeSeparators(lockPath)) +
        processLine(pid));
}

void tellLockHeldByProcess(uid_t owner, const QString& lockPath, pid_t pid,
                           const QString& command) {
    const QString path = QDir::toNativeSeparators(lockPath);
    // Without a pid there is neither a user nor a command to name, so this returns before userName
    // is looked up.
    if (pid <= 0) {
        qWarning("cannot run: a process that cannot be seen from here holds the single-copy "
                 "lock %s",
                 qUtf8Printable(lockPath));
        tellCannotRun(QCoreApplication::translate(
                          "QApplication",
                          "Brisko Tool không thể chạy: tệp khóa %1 đang bị một tiến trình giữ, "
                          "nhưng từ đây không xem được đó là tiến trình nào (chẳng hạn tiến trình "
                          "của người dùng khác). Tiến trình đó không nhận liên kết, nên không mở "
                          "thêm được và không chuyển được liên kết sang nó.\nHãy đóng tiến trình "
                          "đó (hoặc đợi nó xong), rồi mở lại chương trình.")
                          .arg(path));
        return;
    }
    const QString name = userName(owner);
    qWarning("cannot run: process %lld (%s) of user %s holds the single-copy lock %s",
             static_cast<long long>(pid), qUtf8Printable(command), qUtf8Printable(name),
             qUtf8Printable(lockPath));
    // An empty command is shown as the translated word for unknown, so the quotes in the message
    // never stand empty.
    const QString shown =
        command.isEmpty() ? QCoreApplication::translate("QApplication", "không rõ") : command;
    tellCannotRun(QCoreApplication::translate(
                      "QApplication",
                      "Brisko Tool không thể chạy: tệp khóa %1 đang bị một tiến trình của người "
                      "dùng %2 giữ: tiến trình số %3, lệnh \"%4\". Tiến trình đó không nhận liên "
                      "kết, nên không mở thêm được và không chuyển được liên kết sang nó.\nHãy "
                      "đóng tiến trình đó (hoặc đợi nó xong), rồi mở lại chương trình.")
                      .arg(path, name, QString::number(pid), shown));
}

void tellHolderUnseen(uid_t owner, const QString& lockPath) {
    const QString name = userName(owner);
    qWarning("cannot run: the single-copy lock %s is user %s's and may be held, by a process "
             "that cannot be seen from here",
             qUtf8Printable(lockPath), qUtf8Printable(name));
    // The box covers both cases, because from here a held lock cannot be told from a stale one:
    // close the other user's copy, or remove the lock file with sudo rm -f.
    tellCannotRun(
        QCoreApplication::translate(
            "QApplication",
            "Brisko Tool không thể chạy: tệp khóa %1 là của người dùng %2 và có thể đang được "
            "một bản Brisko Tool của người dùng đó giữ, nhưng từ đây không thấy được ai giữ nó "
            "(chẳng hạn khi chương trình chạy trong một container hay hộp cát có danh sách "
            "tiến trình riêng).\nNếu bản của người dùng %2 đang chạy, hãy đóng nó. Nếu không "
            "có bản nào chạy, hãy xóa tệp khóa đó, chẳng hạn bằng lệnh:\n%3\nrồi mở lại "
            "chương trình.")
            .arg(QDir::toNativeSeparators(lockPath), name,
                 QStringLiteral("sudo rm -f ") + shellWord(lockPath)));
}

void tellForeignFolder(const QString& folder, uid_t owner) {
    // The one box for the folder: the settings and lists found behind it later say no more.
    foreignstorenotice::tellFolder(nullptr, folder, owner);
}

void installCaBundle(const QString& path) {
    // Transfers get the path in the file system's encoding, while the toolkit's default TLS
    // configuration adds the same file to the certificates it already trusts.
    utils::set_ca_path(QFile::encodeName(path).toStdString());
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // FixedString reads the path literally, so wildcard characters in a folder name are not taken
    // as a pattern.
    tls.addCaCertificates(path, QSsl::Pem, QSslCertificate::PatternSyntax::FixedString);
    QSslConfiguration::setDefaultConfiguration(tls);
}

void activateWindow(QWidget* window) {
    // Only the minimised flag is cleared, so a maximised or full-screen window keeps that state;
    // the window is raised before it is asked for focus.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
}

} // namespace startup
