#pragma once
// The account's file manager tab: the folder tree on the left, the entries of the current
// folder in a sortable table on the right, the share link of the current folder, and the
// operations on the selected entries.
#include "api/file.h"
#include "core/servicecall.h"
#include "filemanager/chosenentries.h"
#include "filemanager/folderlisting.h"

#include <QModelIndex>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class ActionThread;
class QMenu;
class QMovie;
class ServiceCallRunner;
class QTreeWidgetItem;
namespace Ui {
class FormManage;
}
namespace filetable {
class Model;
class SortProxy;
} // namespace filetable

class FormManage : public QWidget {
    Q_OBJECT
    friend class FormManageProbe;

public:
    explicit FormManage(QWidget* parent = nullptr);
    ~FormManage() override;

    // Back to the account's top level, which is listed again. The main window calls it
    // each time the tab becomes the current one.
    void resetToRootFolder();
    // The main window's answer to a question the tab never asks; changes nothing.
    void setFolderIsUse(bool inUse);
    // Changes nothing.
    void openFolder(QString folderName, QString fileName);

    // The number of selected rows that are files.
    int countSelectedFiles();
    // Collects the share links of the selected rows into linkList, in the order the
    // selection reports them, the last one into keptLink; their number.
    int collectSelectedLinks();

signals:
    void downloadFile(QStringList links);
    void uploadIntoFolder(QString folder);
    void needCheckFolderIsUse(QString folder);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void on_tableManage_customContextMenuRequested(QPoint pos);
    void on_btnUpdate_clicked();
    void on_btnMove_clicked();
    void on_btnDel_2_clicked();
    void on_btnCreate_2_clicked();
    void CallWSLoadFolderTree(int dirFlag, bool flag = true);
    void UploadIntoFolder();
    void copyIntoFolder();
    void editFile(QModelIndex topLeft, QModelIndex bottomRight);
    void moveFileSuccess(QString atParentLinkcode);
    void loadFileInFolderAfterMoveOrDel();
    std::vector<std::string> getList_LinkCode_Of_FileSelected();
    void disableForm();
    void enableForm();
    void DownloadFile();
    void exportLinks();
    void sendLinksViaMail();
    void changeSecured(bool status);
    void secureFiles();
    void unsecureFiles();
    void context_Edit_Filename();
    void updateSelectedSecuredStatus(bool bSecured);
    void on_btnUpLoad_clicked();
    void changeFilePassword();
    void createDirectLink(bool status);
    void directFiles();
    void unDirectFiles();
    void copyFileSuccess(QString folderPath);
    void on_treeWidgetFolder_itemClicked(QTreeWidgetItem* item, int column);
    void changeSecure_finish(bool result, bool status, int errorCode, QString errorMsg);
    void createDirectLink_finish(bool result, bool status, int errorCode, QString errorMsg);
    void on_tableManage_doubleClicked(QModelIndex index);
    void loadFolderTree_success(FolderListingPtr listing);
    void loadFolderTree_error(int errorCode, QString errorMsg);

private:
    // Where the tab stands: the tree item of the folder shown, the kept folder and the
    // link text.
    struct Place {
        QString itemKey;
        QString path;
        QString linkCode;
        QString linkText;
    };
    // One folder load: what it lists and whose children its folders become.
    struct LoadRequest {
        int dirFlag = 0;
        Place place; // its path is the folder listed
    };

    void setBusy(bool busy);
    // A load or a call of the tab is on its way.
    bool busy() const;
    void setUpTable();
    void setUpTree();
    QTreeWidgetItem* makeRootItem();
    QTreeWidgetItem* findItem(const QString& key) const;
    void startLoad(const LoadRequest& request);
    void endLoad();
    void loadFolders(QTreeWidgetItem* parent);
    void getFilesInFolder(std::vector<filetable::Row> rows);
    void restorePlace(const Place& place);
    filetable::RowOptions rowOptions() const;
    // The record a view row shows.
    const brisko::file* recordAt(int viewRow) const;
    QModelIndexList selectedLinkCells() const;
    // Tells the user that the selected entries have no share link to act on.
    void sayNoLink();
    void sendEvent(const char* action, const char* label);
    // The context menu's entries for the current selection.
    void fillContextMenu(QMenu* menu);
    // Connects the rows' changes to the rename, once.
    void connectRename();
    // The link codes of the selected rows that have one, top to bottom, without a word
    // to the user.
    std::vector<std::string> selectedCodes() const;
    // What a command acts on: while the context menu is open, the entries it was opened
    // for (linkList) still listed, top to bottom (a box says that nothing was done when
    // none is); else the selected ones (a box says when there are none).
    std::vector<std::string> chosenCodes();
    // The share links of the entries with the link codes, in their order.
    QStringList linksOf(const std::vector<std::string>& codes) const;
    // The password of the entry a password command for `codes` starts from: that of the
    // one entry, none with several.
    std::string passwordOf(const std::vector<std::string>& codes) const;
    bool holdsDefaultFolder(const std::vector<std::string>& codes) const;
    // The name cell the rename edits: that of the entry the context menu was opened on
    // while it is open, else the current one (invalid, told why, when nothing is selected).
    QModelIndex renamedCell();
    // Of `codes`, those the table lists now, in their order; and that as a dialog's
    // narrowing of the entries it was opened for.
    std::vector<std::string> stillListed(const std::vector<std::string>& codes) const;
    // Of `codes`, those the table lists now, top to bottom as it shows them.
    std::vector<std::string> listedTopToBottom(const std::vector<std::string>& codes) const;
    ChosenEntries::Listed listedHere() const;
    // The record of the shown folder's entry with the link code, or nullptr.
    const brisko::file* recordOf(const std::string& code) const;
    // Source rows whose link code is one of `codes`.
    std::vector<int> sourceRowsOf(const std::vector<std::string>& codes) const;
    void setFileIcons(const std::vector<std::string>& codes, int column, const char* icon);
    // Turns the secure or direct-link flag of the selected entries on or off with the job
    // that `start` starts; `finish` takes the outcome the job reports by `finished`.
    using FlagStart = void (ActionThread::*)(std::vector<std::string>, bool);
    using FlagFinished = void (ActionThread::*)(bool, bool, int, QString);
    using FlagFinish = void (FormManage::*)(bool, bool, int, QString);
    void switchFlag(const QString& action, bool status, FlagStart start, FlagFinished finished,
                    FlagFinish finish);
    // Leaves the busy state after a secure or direct-link call and explains a refusal
    // (the ordinary-member words when `memberRule`); true when it was refused.
    bool switchRefused(bool result, bool memberRule, int errorCode, const QString& errorMsg);
    // The password dialog's success, for the entries it was opened for.
    void createPasswordSuccess(const std::vector<std::string>& codes, const QString& strPassword);
    void renameDone(const QString& code, const QString& name, const ServiceCallResult& result);
    void showError(int code, const QString& message);
    // A text of the shared "QApplication" context. Texts no other source names in full are
    // marked with QT_TRANSLATE_NOOP where they are used, so lupdate still finds them.
    static QString appText(const char* text);

    Ui::FormManage* ui;
    filetable::Model* model;
    filetable::SortProxy* proxyModel;
    QMovie* loadingMovie;
    QString currentFolderPath;
    QString currentFolderLinkCode;
    // The shown folder's listing, read-only as it came from the load: a change (a password
    // set) makes the tab a copy of its own.
    FolderListingPtr listing = std::make_shared<const FolderListing>();

    // The tab's own service calls (rename, delete) and jobs (the flags): off the GUI
    // thread, their results dropped when the tab is gone.
    ServiceCallRunner* calls;
    std::vector<std::string> requestCodes;  // the entries of the secure or direct-link call
    // The share links collected from the selection when the context menu opened last, in
    // the order the selection reported them: while the menu is open, the entries its
    // commands act on. keptLink is the last one collected, the link "Sao chép links"
    // copies; it stays when a collection finds none.
    QStringList linkList;
    QString keptLink;
    // While the context menu is open for entries with links: the one whose name its "Sửa
    // tên" edits (the current one, if its name cell was current; else none).
    struct MenuChoice {
        std::string renamed;
    };
    std::optional<MenuChoice> menuChoice;
    std::optional<LoadRequest> loadLock;    // the load in flight: one at a time
    std::optional<LoadRequest> pendingLoad; // the last one asked for meanwhile
    Place shownPlace;                       // the place of the last listing shown
};
