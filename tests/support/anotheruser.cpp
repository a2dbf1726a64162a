/*
 * Helpers for tests that need a file or folder owned by a user other than the one running the
 * process, and checks on the texts the program shows about such files. give, giveBack and KeptOut
 * change owner and mode with chown and chmod, which only root may do for another owner (see
 * possible). KeptOut makes its change on construction and undoes it in letIn, which its destructor
 * calls again. whyNotWarning and whyNotFolderBox compare a shown text with the expected opening,
 * owner name and command, reading the command through sh so its quoting is checked as a shell
 * would parse it. FileModesHere lowers, and later raises again, the calling thread's effective
 * capabilities that pass over file modes.
 */
#include "tests/support/anotheruser.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <linux/capability.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace anotheruser {

bool possible() {
    return ::geteuid() == 0;
}

uid_t self() {
    return ::geteuid();
}

bool give(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    // chmod runs before chown, and a failed chmod skips the chown.
    return ::chmod(name.constData(), 0600) == 0 && ::chown(name.constData(), kOwner, kOwner) == 0;
}

bool giveBack(const QString& path) {
    return ::chown(QFile::encodeName(path).constData(), ::geteuid(), ::getegid()) == 0;
}

uid_t ownerOf(const QString& path) {
    struct stat info {};
    // A failed stat gives kOwner + 1, so a missing file never compares equal to kOwner.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_uid : kOwner + 1;
}

namespace {

QString nameOf(uid_t uid) {
    const passwd* entry = ::getpwuid(uid);
    // A uid with no passwd entry reads as its number.
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(uid);
}

// The words of the line of `text` that starts with `command`, after it, as the shell reads
// them; empty when no line does.
QStringList commandWords(const QString& text, const QString& command) {
    QString line;
    for (const QString& shown : text.split(QLatin1Char('\n'))) {
        // The loop keeps overwriting `line`, so the last line that starts with `command` wins.
        if (shown.startsWith(command))
            line = shown.mid(command.size());
    }
    // A line that is exactly `command` leaves nothing after it and is treated as no line.
    if (line.isEmpty())
        return {};
    QProcess shell;
    // "set -- " makes the shell split and unquote the rest into positional parameters, and printf
    // puts each on its own line: the rest `'a b' c` gives ["a b", "c"].
    shell.start(QStringLiteral("sh"),
                {QStringLiteral("-c"),
                 QStringLiteral("set -- ") + line + QStringLiteral("; printf '%s\\n' \"$@\"")});
    // If sh has not finished within 30 seconds, the list is empty and fails any comparison.
    if (!shell.waitForFinished(30000))
        return {};
    return QString::fromUtf8(shell.readAllStandardOutput())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

QString whyNotWarning(const QString& text, const QString& opening, const QString& path) {
    if (!text.startsWith(opening + QDir::toNativeSeparators(path) + QLatin1Char(' ')))
        return QStringLiteral("it does not start with the file: ") + text;
    // Spaces on both sides match the owner's name only as a whole word.
    if (!text.contains(QLatin1Char(' ') + nameOf(kOwner) + QLatin1Char(' ')))
        return QStringLiteral("it does not name the owner: ") + text;
    const QStringList words = commandWords(text, QStringLiteral("sudo chown "));
    // The command must read as exactly two words: this user's name, then the path.
    if (words != QStringList{nameOf(self()), path})
        return QStringLiteral("its command reads as ") + words.join(QLatin1Char('|')) +
               QStringLiteral(": ") + text;
    return QString();
}

KeptOut::KeptOut(KeptOutBy by, const QString& path, const QString& folder)
    : by_(by), path_(path), folder_(folder) {
    const QByteArray name = QFile::encodeName(folder);
    // Each kind changes one thing, and valid_ stays false when any call fails.
    switch (by) {
    case KeptOutBy::File:
        valid_ = give(path);
        break;
    case KeptOutBy::Folder:
        valid_ =
            ::chown(name.constData(), kOwner, kOwner) == 0 && ::chmod(name.constData(), 0700) == 0;
        break;
    case KeptOutBy::OwnFolder:
        // Mode 0 keeps even the folder's owner out while file modes are in force.
        valid_ = ::chmod(name.constData(), 0) == 0;
        break;
    }
}

KeptOut::~KeptOut() {
    letIn();
}

bool KeptOut::letIn() {
    // Only the owner is restored; the 0600 mode set by give stays.
    if (by_ == KeptOutBy::File)
        return giveBack(path_);
    const QByteArray name = QFile::encodeName(folder_);
    return ::chown(name.constData(), ::geteuid(), ::getegid()) == 0 &&
           ::chmod(name.constData(), 0700) == 0;
}

QString whyNotFolderBox(const QString& text, const QString& opening, const QString& folder,
                        uid_t owner, const QStringList& notKept) {
    if (!text.startsWith(opening + QDir::toNativeSeparators(folder) + ' '))
        return QStringLiteral("it does not start with the folder: ") + text;
    // For the user's own folder no name is required, and the command is chmod u+rwx on the folder
    // alone.
    const bool own = owner == self();
    if (!own && !text.contains(QLatin1Char(' ') + nameOf(owner) + QLatin1Char(' ')))
        return QStringLiteral("it does not name the owner: ") + text;
    for (const QString& said : notKept) {
        if (!text.contains(said))
            return QStringLiteral("it does not say \"") + said + QStringLiteral("\": ") + text;
    }
    const QStringList words =
        commandWords(text, own ? QStringLiteral("chmod u+rwx ") : QStringLiteral("sudo chown -R "));
    const QStringList expected = own ? QStringList{folder} : QStringList{nameOf(self()), folder};
    if (words != expected)
        return QStringLiteral("its command reads as ") + words.join(QLatin1Char('|')) +
               QStringLiteral(": ") + text;
    return QString();
}

} // namespace anotheruser

namespace {

void passOverFileModes(bool passOver) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct caps[_LINUX_CAPABILITY_U32S_3]{};
    // If capget fails, nothing changes.
    if (::syscall(SYS_capget, &header, caps) != 0)
        return;
    // Masking by the permitted set means only capabilities the thread may hold are raised.
    // Lowering touches only the effective set, so a later call can raise them again.
    const __u32 bits = ((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH)) & caps[0].permitted;
    caps[0].effective = passOver ? caps[0].effective | bits : caps[0].effective & ~bits;
    ::syscall(SYS_capset, &header, caps);
}

} // namespace

FileModesHere::FileModesHere() {
    passOverFileModes(false);
}

FileModesHere::~FileModesHere() {
    passOverFileModes(true);
}
