#include "mainwindow/settingssavereport.h"

#include "core/foreignstorenotice.h"
#include "core/userprompt.h"
#include "platform/settingsfile.h"
#include "platform/settingsstore.h"
#include "platform/storefile.h"

#include <QCoreApplication>
#include <QDir>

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

void whenNotSaved(QWidget* window, AskedBy asked) {
    // Not called once the window is gone. Called among the work handed to the main thread,
    // in turn: outcomes and warnings that come after it wait while its box is open.
    SettingsStore settings;
    settings.whenSaved(
        window, [window, asked, path = settings.fileName()](bool saved, const QString& reason) {
            if (saved)
                return;
            // The start said whose the file is, and that nothing is written into it.
            if (asked == AskedBy::Program && platform::foreignTold(path)) {
                qWarning("settings: %s was not written: %s", qUtf8Printable(path),
                         qUtf8Printable(reason));
                return;
            }
            showFailure(window, reason);
        });
}

void tellIfDamaged(QWidget* parent) {
    platform::SettingsFile& file = platform::SettingsFile::of(SettingsStore().fileName());
    uid_t owner = 0;
    if (file.takeForeignNotice(&owner)) {
        // Not damaged: only not this user's. Kept as it is, and told whose it is.
        foreignstorenotice::show(parent, foreignstorenotice::Store::Settings, file.path(), owner);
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
