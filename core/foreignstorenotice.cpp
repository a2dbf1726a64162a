#include "core/foreignstorenotice.h"

#include "core/userprompt.h"
#include "platform/storefile.h"
#include "platform/usertext.h"

#include <QCoreApplication>
#include <QDir>

#include <unistd.h>

namespace foreignstorenotice {

namespace {

// %1 the file, %2 its owner, %3 the user and %4 the file as words of the shell.
QString text(Store store) {
    switch (store) {
    case Store::Settings:
        break;
    case Store::Downloads:
        return QCoreApplication::translate(
            "QApplication",
            "Danh sách tải xuống %1 thuộc về người dùng %2 (có thể do một lần mở chương trình "
            "bằng sudo), nên Brisko Tool không đọc được nó. Lần đăng nhập này bắt đầu với danh "
            "sách trống và không ghi gì vào tập tin đó, để các dòng trong đó được giữ nguyên; "
            "những gì thêm vào danh sách lần này sẽ không được lưu.\nHãy trả tập tin lại cho "
            "bạn, chẳng hạn bằng lệnh:\nsudo chown %3 %4\nrồi đăng nhập lại.");
    case Store::Uploads:
        return QCoreApplication::translate(
            "QApplication",
            "Danh sách tải lên %1 thuộc về người dùng %2 (có thể do một lần mở chương trình "
            "bằng sudo), nên Brisko Tool không đọc được nó. Lần đăng nhập này bắt đầu với danh "
            "sách trống và không ghi gì vào tập tin đó, để các dòng trong đó được giữ nguyên; "
            "những gì thêm vào danh sách lần này sẽ không được lưu.\nHãy trả tập tin lại cho "
            "bạn, chẳng hạn bằng lệnh:\nsudo chown %3 %4\nrồi đăng nhập lại.");
    case Store::Categories:
        return QCoreApplication::translate(
            "QApplication",
            "Danh sách thể loại tải xuống tự động %1 thuộc về người dùng %2 (có thể do một lần "
            "mở chương trình bằng sudo), nên Brisko Tool không đọc được nó. Lần chạy này không "
            "tải tự động thể loại nào trong đó và không ghi gì vào tập tin đó, để nó được giữ "
            "nguyên.\nHãy trả tập tin lại cho bạn, chẳng hạn bằng lệnh:\nsudo chown %3 %4\nrồi "
            "mở lại chương trình.");
    }
    return QCoreApplication::translate(
        "QApplication",
        "Tập tin tùy chỉnh %1 thuộc về người dùng %2 (có thể do một lần mở chương trình "
        "bằng sudo), nên Brisko Tool không đọc được nó. Lần chạy này dùng các tùy chỉnh "
        "mặc định và không ghi gì vào tập tin đó, để nó được giữ nguyên.\nHãy trả tập "
        "tin lại cho bạn, chẳng hạn bằng lệnh:\nsudo chown %3 %4\nrồi mở lại chương "
        "trình.");
}

} // namespace

void show(QWidget* parent, Store store, const QString& path, uid_t owner) {
    UserPrompt::current()->warning(
        parent, QCoreApplication::translate("QApplication", "Cảnh báo!"),
        text(store).arg(QDir::toNativeSeparators(path), platform::userName(owner),
                        platform::shellWord(platform::userName(::geteuid())),
                        platform::shellWord(path)),
        QMessageBox::Ok, QMessageBox::NoButton);
}

bool tellOnce(QWidget* parent, Store store, const QString& path) {
    uid_t owner = 0;
    if (!platform::takeForeignNotice(path, &owner))
        return false;
    show(parent, store, path, owner);
    return true;
}

} // namespace foreignstorenotice
