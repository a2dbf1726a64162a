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
                                    "Không lưu được tùy chỉnh vào %1.\n%2\nCác thay đổi sẽ mất "
                                    "khi chương trình khởi động lại.")
            .arg(QDir::toNativeSeparators(SettingsStore().fileName()), reason),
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
    platform::ForeignStore found;
    if (file.takeForeignNotice(&found)) {
        // Not damaged: only not this user's. Kept as it is, and told what keeps the user out.
        foreignstorenotice::show(parent, foreignstorenotice::Store::Settings, file.path(), found);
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
