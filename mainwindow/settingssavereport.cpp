#include "mainwindow/settingssavereport.h"

#include "core/userprompt.h"
#include "platform/settingsfile.h"
#include "platform/settingsstore.h"
#include "platform/usertext.h"

#include <QDir>

#include <QCoreApplication>

#include <unistd.h>

namespace settingssavereport {

void showFailure(QWidget* parent, const QString& reason) {
    UserPrompt::current()->critical(
        parent, QCoreApplication::translate("QApplication", "Lỗi!"),
        QCoreApplication::translate("QApplication",
                                    "Không lưu được tùy chỉnh (%1). Các thay đổi sẽ mất khi "
                                    "chương trình khởi động lại.")
            .arg(reason),
        QMessageBox::Ok, QMessageBox::NoButton);
}

void whenNotSaved(QWidget* window) {
    // Not called once the window is gone. Called among the work handed to the main thread,
    // in turn: outcomes and warnings that come after it wait while its box is open.
    SettingsStore().whenSaved(window, [window](bool saved, const QString& reason) {
        if (!saved)
            showFailure(window, reason);
    });
}

void tellIfDamaged(QWidget* parent) {
    platform::SettingsFile& file = platform::SettingsFile::of(SettingsStore().fileName());
    uid_t owner = 0;
    if (file.takeForeignNotice(&owner)) {
        // Not damaged: only not this user's. Kept as it is, and told whose it is.
        const QString path = QDir::toNativeSeparators(file.path());
        UserPrompt::current()->warning(
            parent, QCoreApplication::translate("QApplication", "Cảnh báo!"),
            QCoreApplication::translate(
                "QApplication",
                "Tập tin tùy chỉnh %1 thuộc về người dùng %2 (có thể do một lần mở chương trình "
                "bằng sudo), nên Brisko Tool không đọc được nó. Lần chạy này dùng các tùy chỉnh "
                "mặc định và không ghi gì vào tập tin đó, để nó được giữ nguyên.\nHãy trả tập "
                "tin lại cho bạn, chẳng hạn bằng lệnh:\nsudo chown %3 %4\nrồi mở lại chương "
                "trình.")
                .arg(path, platform::userName(owner),
                     platform::shellWord(platform::userName(::geteuid())),
                     platform::shellWord(file.path())),
            QMessageBox::Ok, QMessageBox::NoButton);
        return;
    }
    if (!file.takeDamageNotice())
        return;
    UserPrompt::current()->critical(
        parent, QCoreApplication::translate("QApplication", "Lỗi!"),
        QCoreApplication::translate(
            "QApplication",
            "Tập tin tùy chỉnh bị lỗi hoặc không đọc được:\n%1\nCác tùy chỉnh đọc được vẫn "
            "được giữ, các tùy chỉnh khác trở về mặc định. Tập tin cũ được giữ lại bên cạnh, "
            "tên có thêm đuôi \".damaged\".")
            .arg(QDir::toNativeSeparators(file.path())),
        QMessageBox::Ok, QMessageBox::NoButton);
    file.requestWrite();
}

} // namespace settingssavereport
