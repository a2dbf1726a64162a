/*
 * Builds and shows the warning box for a settings file, transfer list or category list, or a
 * folder holding one, that another user owns. tellOnce asks the platform whether a notice for the
 * path is due, and sends a foreign folder to tellFolder and a foreign file to show. The box is
 * built from a cause, what this run or login does without it, and the platform's advice, sentence
 * after sentence. tellAtLogin renews the notice first so that each login may tell it again.
 * tellNotKept warns that list entries just added will not be saved.
 */
#include "core/foreignstorenotice.h"

#include "core/localpaths.h"
#include "core/userprompt.h"
#include "platform/settingsstore.h"
#include "platform/usertext.h"
#include "platform/writefailure.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace foreignstorenotice {

namespace {

// Translated in the "QApplication" context, the same one the QT_TRANSLATE_NOOP markers give, so
// the extracted texts and the lookups match.
QString translated(const char* text) {
    return QCoreApplication::translate("QApplication", text);
}

// The two stores kept per login: their files are read again at the next login rather than at the
// next start.
bool isList(Store store) {
    return store == Store::Downloads || store == Store::Uploads;
}

// The file's name at the start of the warning.
QString nameOf(Store store) {
    switch (store) {
    case Store::Settings:
        // Settings, and any value outside the enum, end at the settings file's name after the
        // switch.
        break;
    case Store::Downloads:
        return translated(QT_TRANSLATE_NOOP("QApplication", "Danh sách tải xuống"));
    case Store::Uploads:
        return translated(QT_TRANSLATE_NOOP("QApplication", "Danh sách tải lên"));
    case Store::Categories:
        return translated(
            QT_TRANSLATE_NOOP("QApplication", "Danh sách thể loại tải xuống tự động"));
    }
    return translated(QT_TRANSLATE_NOOP("QApplication", "Tập tin tùy chỉnh"));
}

// What keeps the user out of a file of another user's (%1 the file's name, %2 the file).
QString cause(Store store, const QString& path, const platform::ForeignStore& found) {
    // %1 is the store's name, %2 the file in native separators, %3 the owning user's name.
    return translated(QT_TRANSLATE_NOOP("QApplication",
                                        "%1 %2 thuộc về người dùng %3 (có thể do một lần mở "
                                        "chương trình bằng sudo), nên Brisko Tool không đọc được "
                                        "nó."))
        .arg(nameOf(store), QDir::toNativeSeparators(path), platform::userName(found.owner));
}

// What this run (or login) does without it.
QString meanwhile(Store store) {
    switch (store) {
    case Store::Settings:
        // Settings takes the default-settings sentence after the switch.
        break;
    case Store::Downloads:
    case Store::Uploads:
        return translated(QT_TRANSLATE_NOOP(
            "QApplication",
            "Lần đăng nhập này bắt đầu với danh sách trống và không ghi gì vào tập tin đó, để "
            "các dòng trong đó được giữ nguyên; những gì thêm vào danh sách lần này sẽ không "
            "được lưu."));
    case Store::Categories:
        return translated(QT_TRANSLATE_NOOP(
            "QApplication", "Lần chạy này không tải tự động thể loại nào trong đó và "
                            "không ghi gì vào tập tin đó, để nó được giữ nguyên."));
    }
    return translated(QT_TRANSLATE_NOOP(
        "QApplication", "Lần chạy này dùng các tùy chỉnh mặc định và không ghi gì vào "
                        "tập tin đó, để nó được giữ nguyên."));
}

// Whether `path` is `folder` or lies inside it.
bool within(const QString& path, const QString& folder) {
    const QString clean = QDir::cleanPath(path);
    const QString top = QDir::cleanPath(folder);
    // Prefix matching with a trailing slash: "/home/ab/x" is not within "/home/a". The root folder
    // is "/" already, so it is not doubled to "//".
    return clean == top || clean.startsWith(top == QLatin1String("/") ? top : top + '/');
}

// Whether this user may open the folder (search it): what it holds can be read then.
bool opens(const QString& folder) {
    struct stat info {};
    // Stat of the folder's "." entry needs search permission on the folder. Only EACCES counts as
    // closed, so a folder that is missing, or fails for another reason, counts as open.
    return ::stat(QFile::encodeName(folder + QStringLiteral("/.")).constData(), &info) == 0 ||
           errno != EACCES;
}

// Why nothing of what the program keeps in `folder` is read or kept.
QString folderCause(const QString& folder, uid_t owner, bool closed) {
    const QString shown = QDir::toNativeSeparators(folder);
    // The user owns the folder but lacks search permission, so nothing in it is read or saved.
    if (owner == ::geteuid())
        return translated(QT_TRANSLATE_NOOP("QApplication",
                                            "Thư mục %1 là thư mục của bạn nhưng chính bạn không "
                                            "có quyền mở nó, nên Brisko Tool không đọc và không "
                                            "lưu được gì trong đó."))
            .arg(shown);
    if (closed)
        return translated(QT_TRANSLATE_NOOP("QApplication",
                                            "Thư mục %1 thuộc về người dùng %2 (có thể do một lần "
                                            "mở chương trình bằng sudo), nên Brisko Tool không "
                                            "đọc và không lưu được gì trong đó."))
            .arg(shown, platform::userName(owner));
    // Open but another user's: what is there is read, but nothing can be saved into it.
    return translated(QT_TRANSLATE_NOOP("QApplication",
                                        "Thư mục %1 thuộc về người dùng %2 (có thể do một lần mở "
                                        "chương trình bằng sudo), nên Brisko Tool không lưu được "
                                        "gì vào đó."))
        .arg(shown, platform::userName(owner));
}

// What the program keeps in `folder` that it neither reads nor keeps this run, a sentence
// each; `store` found it.
QStringList notKeptIn(const QString& folder, bool closed, std::optional<Store> store) {
    const QString anything = translated(
        QT_TRANSLATE_NOOP("QApplication", "Những gì chương trình lưu ở đây sẽ không được lưu."));
    // One the user may open is read as it is; only what would be written there is lost.
    if (!closed)
        return {anything};
    QStringList lost;
    // With no store given, the optional compares unequal to Settings, and only the location of the
    // settings file decides.
    if (store == Store::Settings || within(SettingsStore::userFileName(), folder))
        lost << translated(QT_TRANSLATE_NOOP(
            "QApplication",
            "Lần chạy này dùng các tùy chỉnh mặc định và không ghi gì vào tập tin tùy chỉnh "
            "trong đó, để nó được giữ nguyên; những gì bạn thay đổi trong tùy chỉnh sẽ không "
            "được lưu."));
    if ((store && isList(*store)) || within(transferListsFolder(), folder))
        lost << translated(QT_TRANSLATE_NOOP(
            "QApplication",
            "Mỗi lần đăng nhập bắt đầu với danh sách tải xuống và tải lên trống và không ghi "
            "gì vào các danh sách trong đó, để các dòng trong đó được giữ nguyên; những gì "
            "thêm vào danh sách sẽ không được lưu."));
    if (store == Store::Categories)
        lost << translated(QT_TRANSLATE_NOOP(
            "QApplication", "Lần chạy này không tải tự động thể loại nào trong danh sách thể "
                            "loại tải xuống tự động trong đó và không ghi gì vào nó."));
    // When no known file lies in the closed folder, the general sentence is said on its own.
    return lost.isEmpty() ? QStringList{anything} : lost;
}

void warn(QWidget* parent, const QString& text) {
    // A single Ok button: the box only informs.
    UserPrompt::current()->warning(parent,
                                   translated(QT_TRANSLATE_NOOP("QApplication", "Cảnh báo!")), text,
                                   QMessageBox::Ok, QMessageBox::NoButton);
}

// The box text: each sentence after the one before, then what to do on lines of its own.
QString boxText(const QStringList& said, const QString& whatToDo) {
    QString text;
    for (const QString& sentence : said)
        text = text.isEmpty() ? sentence : platform::sentences(text, sentence);
    return text + QLatin1Char('\n') + whatToDo;
}

} // namespace

bool tellFolder(QWidget* parent, const QString& folder, uid_t owner, std::optional<Store> store) {
    // No box when the folder was told already, or when the platform does not take the notice for
    // this folder and owner.
    if (platform::folderTold(folder) || !platform::takeFolderNotice(folder, owner))
        return false;
    const bool closed = !opens(folder);
    // What a folder of a login's lists holds is read again at the next login; anything else
    // (the settings too, where the same folder holds them), at the next start.
    const auto when = store && isList(*store) && !within(SettingsStore::userFileName(), folder)
                          ? platform::ReadAgain::AtLogin
                          : platform::ReadAgain::AtStart;
    // Logged whether or not the user reads the box.
    qWarning("the folder %s belongs to user %s: nothing of this user's can be kept there",
             qUtf8Printable(folder), qUtf8Printable(platform::userName(owner)));
    warn(parent,
         boxText(QStringList{folderCause(folder, owner, closed)} + notKeptIn(folder, closed, store),
                 platform::foreignWhatToDo(folder, {folder, owner}, when)));
    return true;
}

void show(QWidget* parent, Store store, const QString& path, const platform::ForeignStore& found) {
    // A non-empty folder means the folder above the file is the foreign one, so the folder's
    // warning replaces the file's.
    if (!found.folder.isEmpty()) {
        tellFolder(parent, found.folder, found.owner, store);
        return;
    }
    warn(parent, boxText({cause(store, path, found), meanwhile(store)},
                         platform::foreignWhatToDo(path, found,
                                                   isList(store) ? platform::ReadAgain::AtLogin
                                                                 : platform::ReadAgain::AtStart)));
}

bool tellOnce(QWidget* parent, Store store, const QString& path) {
    platform::ForeignStore found;
    if (!platform::takeForeignNotice(path, &found))
        return false;
    // The folder's notice may have been told already, so this can be false even though a notice
    // was taken for the path.
    if (!found.folder.isEmpty())
        return tellFolder(parent, found.folder, found.owner, store);
    show(parent, store, path, found);
    return true;
}

bool tellAtLogin(QWidget* parent, Store store, const QString& path) {
    // Renewed first, so that a notice told at an earlier login is due again for this one.
    platform::renewForeignNotice(path);
    return tellOnce(parent, store, path);
}

bool tellNotKept(QWidget* parent, Store store, const QString& path) {
    platform::ForeignStore found;
    // Only lists lose what is added to them; for any other store, or a path not found foreign,
    // nothing is shown.
    if (!isList(store) || !platform::foundForeign(path, &found))
        return false;
    const QString added =
        store == Store::Downloads
            ? translated(QT_TRANSLATE_NOOP("QApplication",
                                           "Những tải xuống vừa thêm chỉ có trong lần đăng nhập "
                                           "này và sẽ không được lưu, vì lần đăng nhập này không "
                                           "đọc và không ghi gì vào danh sách tải xuống."))
            : translated(QT_TRANSLATE_NOOP("QApplication",
                                           "Những tải lên vừa thêm chỉ có trong lần đăng nhập "
                                           "này và sẽ không được lưu, vì lần đăng nhập này không "
                                           "đọc và không ghi gì vào danh sách tải lên."));
    warn(parent,
         platform::sentences(added, platform::foreignRefusal(path, platform::ReadAgain::AtLogin)));
    return true;
}

} // namespace foreignstorenotice
