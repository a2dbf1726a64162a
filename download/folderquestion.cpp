/*
 * Makes sure a folder exists before it is used: an existing folder passes at once, a missing one
 * is made (one level, by QDir::mkdir) only after the user answers Ok, and a failed make shows the
 * caller's failure text.
 */
#include "download/folderquestion.h"

#include "core/userprompt.h"

#include <QCoreApplication>
#include <QDir>

bool ensureFolderAsked(QWidget* parent, const QString& folder, const QString& failure) {
    if (QDir(folder).exists())
        return true;
    const QString title = QCoreApplication::translate("QApplication", "Folder");
    const auto answer = UserPrompt::current()->warning(
        parent, title,
        QCoreApplication::translate("QApplication",
                                    "Thư mục không tồn tại, bạn có muốn tạo thư mục này không?"),
        QMessageBox::Ok | QMessageBox::Cancel);
    if (answer != QMessageBox::Ok)
        return false;
    if (QDir().mkdir(folder))
        return true;
    UserPrompt::current()->critical(parent, title, failure);
    return false;
}
