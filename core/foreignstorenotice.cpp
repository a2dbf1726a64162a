#include "core/foreignstorenotice.h"

#include "core/userprompt.h"
#include "platform/usertext.h"
#include "platform/writefailure.h"

#include <QCoreApplication>
#include <QDir>

#include <unistd.h>

namespace foreignstorenotice {

namespace {

QString translated(const char* text) {
    return QCoreApplication::translate("QApplication", text);
}

// The file's name at the start of the warning.
QString nameOf(Store store) {
    switch (store) {
    case Store::Settings:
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

// What keeps the user out: %1 the file's name, %2 the file, then whose it is, or the folder.
QString cause(Store store, const QString& path, const platform::ForeignStore& found) {
    const QString file = QDir::toNativeSeparators(path);
    const QString owner = platform::userName(found.owner);
    if (found.folder.isEmpty())
        return translated(
                   QT_TRANSLATE_NOOP("QApplication",
                                     "%1 %2 thuộc về người dùng %3 (có thể do một lần mở chương "
                                     "trình bằng sudo), nên Brisko Tool không đọc được nó."))
            .arg(nameOf(store), file, owner);
    const QString folder = QDir::toNativeSeparators(found.folder);
    if (found.owner != ::geteuid())
        return translated(
                   QT_TRANSLATE_NOOP("QApplication",
                                     "%1 %2 nằm trong thư mục %3 của người dùng %4 (có thể do một "
                                     "lần mở chương trình bằng sudo), nên Brisko Tool không đọc "
                                     "được nó."))
            .arg(nameOf(store), file, folder, owner);
    return translated(
               QT_TRANSLATE_NOOP("QApplication",
                                 "%1 %2 nằm trong thư mục %3, là thư mục của bạn nhưng chính bạn "
                                 "không có quyền mở nó, nên Brisko Tool không đọc được nó."))
        .arg(nameOf(store), file, folder);
}

// What this run (or login) does without it.
QString meanwhile(Store store) {
    switch (store) {
    case Store::Settings:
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

// What lets the user in again (%1 the command), and when it is read again: a list at the
// next login, the rest at the next start.
QString mend(Store store, const platform::ForeignStore& found) {
    const bool list = store == Store::Downloads || store == Store::Uploads;
    if (found.folder.isEmpty())
        return list ? translated(QT_TRANSLATE_NOOP(
                          "QApplication", "Hãy trả tập tin lại cho bạn, chẳng hạn bằng lệnh:\n"
                                          "%1\nrồi đăng nhập lại."))
                    : translated(QT_TRANSLATE_NOOP(
                          "QApplication", "Hãy trả tập tin lại cho bạn, chẳng hạn bằng lệnh:\n"
                                          "%1\nrồi mở lại chương trình."));
    if (found.owner != ::geteuid())
        return list ? translated(QT_TRANSLATE_NOOP(
                          "QApplication", "Hãy trả thư mục đó và mọi thứ trong nó lại cho "
                                          "bạn, chẳng hạn bằng lệnh:\n%1\nrồi đăng nhập lại."))
                    : translated(QT_TRANSLATE_NOOP(
                          "QApplication", "Hãy trả thư mục đó và mọi thứ trong nó lại cho "
                                          "bạn, chẳng hạn bằng lệnh:\n%1\nrồi mở lại chương "
                                          "trình."));
    return list ? translated(QT_TRANSLATE_NOOP(
                      "QApplication", "Hãy cho phép chính bạn mở thư mục đó, chẳng hạn bằng "
                                      "lệnh:\n%1\nrồi đăng nhập lại."))
                : translated(QT_TRANSLATE_NOOP(
                      "QApplication", "Hãy cho phép chính bạn mở thư mục đó, chẳng hạn bằng "
                                      "lệnh:\n%1\nrồi mở lại chương trình."));
}

} // namespace

void show(QWidget* parent, Store store, const QString& path, const platform::ForeignStore& found) {
    UserPrompt::current()->warning(
        parent, translated(QT_TRANSLATE_NOOP("QApplication", "Cảnh báo!")),
        platform::sentences(cause(store, path, found), meanwhile(store)) + QLatin1Char('\n') +
            mend(store, found).arg(platform::foreignMend(path, found)),
        QMessageBox::Ok, QMessageBox::NoButton);
}

bool tellOnce(QWidget* parent, Store store, const QString& path) {
    platform::ForeignStore found;
    if (!platform::takeForeignNotice(path, &found))
        return false;
    show(parent, store, path, found);
    return true;
}

bool tellAtLogin(QWidget* parent, Store store, const QString& path) {
    platform::renewForeignNotice(path);
    return tellOnce(parent, store, path);
}

} // namespace foreignstorenotice
