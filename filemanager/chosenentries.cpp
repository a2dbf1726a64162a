/*
 * Finds which chosen entries are still listed and, when none is left, shows an information box
 * saying nothing was done.
 */
#include "filemanager/chosenentries.h"

#include "core/userprompt.h"

#include <QCoreApplication>

std::vector<std::string> ChosenEntries::nowOrTell(QWidget* over) const {
    std::vector<std::string> still = now();
    // The empty list is still returned after the box closes, so the caller must check it and stop.
    if (still.empty())
        tellNoneLeft(over);
    return still;
}

void ChosenEntries::tellNoneLeft(QWidget* over) {
    UserPrompt::current()->information(
        over, QCoreApplication::translate("ChosenEntries", "Thông báo"),
        QCoreApplication::translate("ChosenEntries",
                                    "Các mục đã chọn không còn trong thư mục này (đã được di "
                                    "chuyển hoặc xóa), nên không có gì được thực hiện."));
}
