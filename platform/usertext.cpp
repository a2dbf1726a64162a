/*
 * Names a user or group by number through the reentrant passwd and group lookups, giving the
 * number itself where the lookup finds nothing; quotes a shell word unless it is wholly made of
 * plain characters; and picks the program's language from LANGUAGE, else from the first set of
 * LC_ALL, LC_MESSAGES and LANG, each name matched against "vi", "en" and "ja" by programLanguage.
 */
#include "platform/usertext.h"

#include <QRegularExpression>

#include <grp.h>
#include <pwd.h>

#include <vector>

namespace platform {

QString userName(uid_t uid) {
    // An entry too large for this fixed buffer makes getpwuid_r fail with ERANGE, and the number
    // is returned then; getgrgid_r below works the same way.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

QString groupName(gid_t gid) {
    std::vector<char> buffer(16384);
    group entry{};
    group* found = nullptr;
    if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QString::fromLocal8Bit(found->gr_name);
    return QString::number(gid);
}

QString shellWord(const QString& word) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_@%+=:,./-]+$"));
    if (plain.match(word).hasMatch())
        return word;
    QString quoted = word;
    // Each quote becomes '\'' (close, escaped quote, reopen), so it's comes out as 'it'\''s'.
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

namespace {

// The program's language that a locale or language name ("ja_JP.UTF-8", "en", "vi-VN") names,
// empty for another.
QString programLanguage(const QByteArray& name) {
    for (const char* language : {"vi", "en", "ja"}) {
        const QByteArray code(language);
        // Exactly the code, or the code followed by one of _ . @ -: "ja_JP.UTF-8" gives "ja",
        // "english" gives nothing; the exact test first keeps at() inside the name.
        if (name == code ||
            (name.startsWith(code) && QByteArray("_.@-").contains(name.at(code.size()))))
            return QLatin1String(language);
    }
    return QString();
}

} // namespace

QString sessionLanguage() {
    // LANGUAGE's list stands in for the rest, even beside the locale C.
    const QByteArray languages = qgetenv("LANGUAGE");
    if (!languages.isEmpty()) {
        for (const QByteArray& language : languages.split(':')) {
            const QString found = programLanguage(language);
            if (!found.isEmpty())
                return found;
        }
        // A LANGUAGE naming none of the three gives "vi" without looking at the locale variables.
        return QStringLiteral("vi");
    }
    QByteArray locale;
    // The first non-empty one wins; with all three empty the locale is empty, matches nothing, and
    // "vi" is returned.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = qgetenv(variable);
        if (!locale.isEmpty())
            break;
    }
    const QString found = programLanguage(locale);
    return found.isEmpty() ? QStringLiteral("vi") : found;
}

} // namespace platform
