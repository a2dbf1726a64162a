#include "platform/usertext.h"

#include <QRegularExpression>

#include <pwd.h>

#include <vector>

namespace platform {

QString userName(uid_t uid) {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

QString shellWord(const QString& word) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_@%+=:,./-]+$"));
    if (plain.match(word).hasMatch())
        return word;
    QString quoted = word;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString sessionLanguage() {
    QByteArray locale;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = qgetenv(variable);
        if (!locale.isEmpty())
            break;
    }
    for (const char* language : {"en", "ja"}) {
        if (locale == language || locale.startsWith(QByteArray(language) + '_') ||
            locale.startsWith(QByteArray(language) + '.'))
            return QLatin1String(language);
    }
    return QStringLiteral("vi");
}

} // namespace platform
