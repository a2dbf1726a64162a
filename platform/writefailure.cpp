/*
 * Turns the errno of a failed write into two sentences in the user's language: a reason that names
 * the folder and a mend. writeFailure picks the pair by errno, and codes that need the same advice
 * share one case. writeFailureText joins the pair through sentences, whose "%1 %2" pattern is
 * translated too, so each language can join sentences its own way. Every text is marked with
 * QT_TRANSLATE_NOOP under the "QApplication" context and looked up in that same context.
 */
#include "platform/writefailure.h"

#include <QCoreApplication>
#include <QDir>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// Each text is marked where it stands (QT_TRANSLATE_NOOP) for the catalogues.
QString translated(const char* text) {
    // The context must match the one in the QT_TRANSLATE_NOOP marks; if it differs, the lookup
    // finds nothing and the source text is shown.
    return QCoreApplication::translate("QApplication", text);
}

} // namespace

WriteFailure writeFailure(int code, const QString& folder) {
    // Shows the path as the platform writes it: on Windows "C:/Tải về" becomes "C:\Tải về", and on
    // Unix it is unchanged.
    const QString shown = QDir::toNativeSeparators(folder);
    switch (code) {
    case ENOSPC:
        return {translated(QT_TRANSLATE_NOOP("QApplication", "Ổ đĩa chứa thư mục %1 đã đầy."))
                    .arg(shown),
                translated(
                    QT_TRANSLATE_NOOP("QApplication", "Hãy giải phóng chỗ trống trên ổ đĩa đó."))};
    case EDQUOT:
        return {translated(
                    QT_TRANSLATE_NOOP(
                        "QApplication",
                        "Bạn đã dùng hết hạn mức dung lượng (quota) của mình trên ổ đĩa chứa thư "
                        "mục %1."))
                    .arg(shown),
                translated(QT_TRANSLATE_NOOP(
                    "QApplication",
                    "Hãy xóa bớt tập tin của bạn trên ổ đĩa đó, hoặc nhờ người quản trị tăng hạn "
                    "mức."))};
    case EROFS:
        return {
            translated(QT_TRANSLATE_NOOP("QApplication", "Ổ đĩa chứa thư mục %1 chỉ cho phép đọc."))
                .arg(shown),
            translated(QT_TRANSLATE_NOOP(
                "QApplication",
                "Hãy cho phép ghi vào ổ đĩa đó (chẳng hạn gắn lại nó ở chế độ đọc-ghi)."))};
    // Both a permission refusal and an operation not permitted lead to the same advice.
    case EACCES:
    case EPERM:
        return {
            translated(QT_TRANSLATE_NOOP("QApplication", "Bạn không có quyền ghi vào thư mục %1."))
                .arg(shown),
            translated(
                QT_TRANSLATE_NOOP("QApplication", "Hãy kiểm tra quyền ghi của thư mục đó."))};
    case ENOENT:
    case ENOTDIR:
        return {
            translated(QT_TRANSLATE_NOOP("QApplication", "Thư mục %1 không có và không tạo được."))
                .arg(shown),
            translated(QT_TRANSLATE_NOOP("QApplication",
                                         "Hãy kiểm tra thư mục đó và các thư mục chứa nó."))};
    case EIO:
        return {translated(QT_TRANSLATE_NOOP("QApplication",
                                             "Ổ đĩa chứa thư mục %1 báo lỗi khi đọc hoặc ghi."))
                    .arg(shown),
                translated(QT_TRANSLATE_NOOP("QApplication", "Hãy kiểm tra ổ đĩa đó."))};
    // The only reason that does not take the folder: the limit is on open descriptors, not on any
    // one folder.
    case EMFILE:
    case ENFILE:
        return {translated(QT_TRANSLATE_NOOP("QApplication", "Đã có quá nhiều tệp đang mở.")),
                translated(QT_TRANSLATE_NOOP("QApplication", "Hãy đóng bớt chương trình khác."))};
    default: {
        // The system's own words are English: its name for the error says it in any language.
        const char* name = ::strerrorname_np(code);
        // A single multi-argument arg() fills %1, %2 and %3 in one pass, so a folder name that
        // itself contains "%2" is not substituted again. When strerrorname_np knows no name and
        // returns null, "?" is shown.
        return {translated(QT_TRANSLATE_NOOP("QApplication",
                                             "Hệ thống báo lỗi %1 (số %2) khi ghi vào thư mục %3."))
                    .arg(QString::fromLatin1(name ? name : "?"), QString::number(code), shown),
                translated(QT_TRANSLATE_NOOP("QApplication", "Hãy kiểm tra thư mục đó."))};
    }
    }
}

// Uses exactly the same pair that writeFailure returns, so a box and a log line built from the
// same code agree.
QString writeFailureText(int code, const QString& folder) {
    const WriteFailure failure = writeFailure(code, folder);
    return sentences(failure.reason, failure.mend);
}

// The disambiguation text keeps this "%1 %2" entry separate in the catalogues. The two-argument
// arg() keeps a "%2" inside the first sentence from being replaced by the second sentence.
QString sentences(const QString& first, const QString& second) {
    // Japanese sets no blank between sentences.
    return QCoreApplication::translate("QApplication", "%1 %2",
                                       "two sentences, one after the other")
        .arg(first, second);
}

} // namespace platform
