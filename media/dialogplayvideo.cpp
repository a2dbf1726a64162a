/*
 * A frameless dialog that plays a download's file in VLC or MPC, either streamed online or locally
 * while the download runs. The play button picks the player, offers the installer when it is not
 * found, and then fetches a direct link on linkCalls; getDownloadInfor takes the answer and, as
 * playOnline says, either starts the player on the link or records the stream choice and goes on
 * to openVideoOffline. That one starts the player once enough of the file is there, or records a
 * pending video to be opened later. While linkCalls is busy, the play button is disabled and the
 * dialog holds the focus.
 */
#include "media/dialogplayvideo.h"

#include "core/busycursor.h"
#include "core/busyfocus.h"
#include "core/ganalytics.h"
#include "core/globals.h"
#include "core/playerinstall.h"
#include "core/servicecallrunner.h"
#include "core/sizetext.h"
#include "core/userprompt.h"
#include "core/windowshape.h"
#include "download/downloadfile.h"
#include "media/searchsubtitleonline.h"
#include "media/videoplayback.h"
#include "platform/settingskeys.h"
#include "platform/settingsstore.h"
#include "ui_dialogplayvideo.h"

#include <QApplication>
#include <QDir>
#include <QHideEvent>
#include <QFileInfo>
#include <QPointer>

namespace {

// Only this failure code gets the network text; every other code, -1 included, gets the general
// failure text.
constexpr int kNetworkErrorCode = 11;

// One installer for the whole program, shared by every dialog, and set to installPlayer on first
// use.
DialogPlayVideo::Installer& currentInstaller() {
    static DialogPlayVideo::Installer installer = installPlayer;
    return installer;
}

} // namespace

void DialogPlayVideo::setInstaller(Installer installer) {
    // An empty installer brings back installPlayer.
    currentInstaller() = installer ? std::move(installer) : Installer(installPlayer);
}

// `job` may be null: the name and size then stay empty, and every play attempt ends in the general
// failure box.
DialogPlayVideo::DialogPlayVideo(DownloadFile* job, int row, QWidget* parent)
    : QDialog(parent), downloadFile(job), ui(new Ui::DialogPlayVideo), row(row),
      linkCalls(new ServiceCallRunner(this)) {
    ui->setupUi(this);
    showWaitCursorWhileBusy(linkCalls, this);
    // The dialog keeps the keys meanwhile: a clicked play button would otherwise hand the
    // focus to "Tìm phụ đề", which the next Enter presses.
    connect(linkCalls, &ServiceCallRunner::busyChanged, ui->pushPlayVideo, [this](bool busy) {
        // The focus is held before the button is disabled and given back only after it is enabled
        // again, so the disabled button never passes the focus on.
        if (busy)
            BusyFocus::of(this).hold();
        ui->pushPlayVideo->setEnabled(!busy);
        if (!busy)
            BusyFocus::of(this).giveBack();
    });
    SettingsStore settings;
    // New window flags make the window anew, which drops the form's modality.
    const Qt::WindowModality modality = windowModality();
    if (settings.boolean(SettingsKeys::StayOnTop))
        setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setWindowModality(modality);
    shapeWindowFromImage(this, QStringLiteral(":/images/popup_download.png"));
    // Any stored value but "MPC", an empty one included, selects VLC.
    if (settings.text(SettingsKeys::MediaPlayer) == QLatin1String("MPC"))
        ui->MediaClassic->setChecked(true);
    else
        ui->VLC->setChecked(true);
    if (downloadFile)
        localFilePath = downloadFile->getPath();
    fillJobInfo();
    connect(this, &DialogPlayVideo::sigOpenVideoOffline, this, &DialogPlayVideo::openVideoOffline);
    if (analytics)
        analytics->sendAppview(QString(), QString(), QStringLiteral("Dialog play video"));
}

DialogPlayVideo::~DialogPlayVideo() {
    delete ui;
}

void DialogPlayVideo::fillJobInfo() {
    if (!downloadFile)
        return;
    ui->lblFileName->setText(downloadFile->getName());
    ui->lblFileSize->setText(formatSize(downloadFile->getSize()));
}

// MPC only when its button is checked and VLC's is not; with neither checked the result is VLC.
MEDIAPLAYER_ID DialogPlayVideo::chosenPlayer() const {
    if (!ui->VLC->isChecked() && ui->MediaClassic->isChecked())
        return MEDIAPLAYER_MPCHC;
    return MEDIAPLAYER_VLC;
}

void DialogPlayVideo::on_pushPlayVideo_clicked() {
    // Installed players are looked up at each click, so a player installed since the last click is
    // found.
    const QMap<MEDIAPLAYER_ID, QString> players = findPlayerPath();
    const MEDIAPLAYER_ID id = chosenPlayer();
    if (!players.contains(id)) {
        const QMessageBox::StandardButton answer = UserPrompt::current()->warning(
            this, tr("Thông báo"),
            tr("Chương trình xem video bạn chọn chưa được cài đặt.<br>Bạn có muốn cài đặt để "
               "xem video không?"),
            QMessageBox::Yes | QMessageBox::No);
        if (answer == QMessageBox::Yes)
            installChosenPlayer(id);
        return;
    }
    player.id = id;
    player.text = id == MEDIAPLAYER_VLC ? QStringLiteral("VLC") : QStringLiteral("MPC");
    player.path = players.value(id);
    // Both ways fetch the same direct link; playOnline, set before the fetch, tells
    // getDownloadInfor what to do with the answer.
    if (ui->downAndView->isChecked()) {
        loadAndPlayVideo();
        return;
    }
    playOnline = true;
    fetchDirectLink([this](const QString& location) { getDownloadInfor(location); });
}

void DialogPlayVideo::installChosenPlayer(MEDIAPLAYER_ID id) {
    // The dialog stays disabled for the whole install and is enabled again by `done`, whether the
    // install worked or not.
    BusyFocus::of(this).hold();
    setEnabled(false);
    setCursor(Qt::WaitCursor);
    // The answer may come on the installer's thread, after the dialog is gone: it reaches
    // the dialog only on the GUI thread, and only while the dialog lives.
    QPointer<DialogPlayVideo> dialog(this);
    auto done = [dialog](bool installed) {
        QMetaObject::invokeMethod(
            qApp,
            [dialog, installed] {
                if (!dialog)
                    return;
                dialog->setCursor(Qt::ArrowCursor);
                dialog->setEnabled(true);
                BusyFocus::of(dialog).giveBack();
                // A finished install replays the play click, queued so that it runs after this
                // step, and the click looks the players up again.
                if (installed)
                    QMetaObject::invokeMethod(dialog->ui->pushPlayVideo, "clicked",
                                              Qt::QueuedConnection, Q_ARG(bool, false));
            },
            Qt::QueuedConnection);
    };
    currentInstaller()(id, done, this);
}

void DialogPlayVideo::showFailure(int code) {
    if (code == kNetworkErrorCode)
        UserPrompt::current()->critical(this, tr("Lỗi!"),
                                        tr("Lỗi kết nối mạng. \nVui lòng kiểm tra lại"));
    else
        UserPrompt::current()->critical(this, tr("Lỗi!"), tr("Thực hiện không thành công."));
}

void DialogPlayVideo::loadAndPlayVideo() {
    playOnline = false;
    fetchDirectLink([this](const QString& location) { getDownloadInfor(location); });
}

// Without a job there is nothing to fetch, and the general failure box is shown.
void DialogPlayVideo::fetchDirectLink(std::function<void(const QString& location)> use) {
    if (!downloadFile) {
        showFailure(-1);
        return;
    }
    // Copied into the worker's function, so that the worker reads nothing of the dialog.
    const QString shareLink = downloadFile->getUrl();
    const QString password = downloadFile->getPassword();
    const ReLoginCredentials credentials = ReLoginCredentials::ofCurrentUser();
    linkCalls->run<videoplay::DirectLink>(
        QStringLiteral("direct link"),
        [shareLink, password, credentials] {
            return videoplay::requestDirectLink(shareLink, password, credentials);
        },
        [this, use = std::move(use)](const videoplay::DirectLink& link) {
            // Only a good link reaches `use`; otherwise its code chooses the failure text.
            if (link.ok())
                use(link.location);
            else
                showFailure(link.code);
        });
}

void DialogPlayVideo::startChosenPlayer(const QString& media,
                                        std::function<void(bool started)> then) {
    // The player and the subtitle path are copied when the run starts, so a subtitle chosen later
    // does not change this start.
    linkCalls->run<bool>(
        QStringLiteral("player"),
        [player = player, media, subtitle = subtitlePath] {
            return player.startPlayer(media, subtitle);
        },
        [then = std::move(then)](const bool& started) { then(started); });
}

// A hide that is not spontaneous, such as close(), drops the calls still running on linkCalls.
void DialogPlayVideo::hideEvent(QHideEvent* event) {
    // The window manager hides a minimised window (a spontaneous hide): the dialog is
    // still there and its link still wanted.
    if (!event->spontaneous())
        linkCalls->dropRunning();
    QDialog::hideEvent(event);
}

void DialogPlayVideo::getDownloadInfor(QString link) {
    // Online, an empty link is a failure box; for local play, an empty link is dropped without a
    // word.
    if (playOnline) {
        // Without a location, or when the player does not start, the user may choose again.
        if (link.isEmpty()) {
            showFailure(-1);
            return;
        }
        videoPath = link;
        startChosenPlayer(videoPath, [this](bool started) {
            if (!started) {
                showFailure(-1);
                return;
            }
            // Only a started player counts: the flag is reset, the player choice saved and the
            // dialog closed.
            emit viewOline();
            playOnline = false;
            saveMediaPlayer();
            close();
        });
        return;
    }
    if (link.isEmpty())
        return;
    // Whether the player later gets this link or the local path is decided here.
    playStreamLink = videoplay::streamsFromLink(link);
    streamLink = link;
    // Connected in the constructor on the same object, so openVideoOffline runs at once, within
    // this call.
    emit sigOpenVideoOffline();
}

void DialogPlayVideo::openVideoOffline() {
    if (!downloadFile) {
        showFailure(-1);
        return;
    }
    videoPath = downloadFile->getPath();
    // Only names videoplay counts as video are opened; any other file gets a box and the dialog
    // closes.
    if (!videoplay::isVideoName(QFileInfo(videoPath).fileName())) {
        UserPrompt::current()->warning(
            this, tr("Thông báo"), tr("Chương trình không hỗ trợ mở loại định dạng của tập tin này"),
            QMessageBox::Ok);
        close();
        return;
    }
    // The share of the file on disk, against the job's full size, decides between playing now and
    // waiting.
    const double fraction = videoplay::downloadedFraction(videoPath, downloadFile->getSize());
    if (fraction >= videoplay::kPlayableFraction) {
        emit startDownload(row);
        // With a stream link the player gets the link; otherwise the local path in native
        // separators.
        const QString media = playStreamLink ? streamLink : QDir::toNativeSeparators(videoPath);
        startChosenPlayer(media, [this](bool started) {
            if (!started) {
                showFailure(-1);
                return;
            }
            // Playing now: a request waiting for this very download is done with.
            videoplay::clearPendingVideo(videoPath);
            saveMediaPlayer();
            close();
        });
        return;
    }
    // A request already pending for this very file is not set again; the user is only told that it
    // opens by itself.
    if (videoplay::isVideoPending() && videoplay::pendingVideoPath() == videoPath) {
        UserPrompt::current()->warning(this, tr("Thông báo"),
                                       tr("Bạn vui lòng chờ đến khi tiến trình tải xuống lớn hơn "
                                          "1% thì chương trình sẽ tự động mở video này."),
                                       QMessageBox::Ok);
        close();
        return;
    }
    const QMessageBox::StandardButton answer = UserPrompt::current()->warning(
        this, tr("Thông báo"),
        tr("Bạn vui lòng chờ tiến trình tải xuống lớn hơn 1% để xem video này."),
        QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
    // Ok starts the download and records this file, player and stream choice as the pending video;
    // Cancel only closes.
    if (answer == QMessageBox::Ok) {
        emit startDownload(row);
        videoplay::setPendingVideo(videoPath, player, playStreamLink, streamLink);
        saveMediaPlayer();
    }
    close();
}

void DialogPlayVideo::on_btn_searchSub_clicked() {
    // Held by QPointer, since the search may be gone when exec() returns; it is deleted later only
    // if it still exists.
    QPointer<SearchSubtitleOnline> search = new SearchSubtitleOnline(false, localFilePath, this);
    connect(search, &SearchSubtitleOnline::readyGetSubtitleOnline, this,
            &DialogPlayVideo::setSubtitle);
    // Cleared before the search, so a search closed without a choice leaves no subtitle.
    subtitlePath.clear();
    search->exec();
    if (search)
        search->deleteLater();
}

void DialogPlayVideo::setSubtitle(QString path) {
    subtitlePath = path;
}

void DialogPlayVideo::saveMediaPlayer() {
    // MPC when its button is checked, VLC in every other case.
    SettingsStore().setValue(SettingsKeys::MediaPlayer, ui->MediaClassic->isChecked()
                                                            ? QStringLiteral("MPC")
                                                            : QStringLiteral("VLC"));
}

void DialogPlayVideo::on_pushHuy_clicked() {
    close();
}

void DialogPlayVideo::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // The form's texts empty the job's name and size.
        fillJobInfo();
    }
}

// A press anywhere grips the frameless window and the moves that follow drag it.
void DialogPlayVideo::mousePressEvent(QMouseEvent* event) {
    windowDrag.grip(event);
}

void DialogPlayVideo::mouseMoveEvent(QMouseEvent* event) {
    windowDrag.follow(event);
}
