#include "mainwindow/sessionend.h"

#include "mainwindow/mainform.h"
#include "mainwindow/programexit.h"

#include <QApplication>
#include <QEvent>
#include <QSessionManager>

void SessionEnd::beforeApplication() {
    // Deprecated with Qt 6 in view, where the toolkit no longer closes windows by itself.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QGuiApplication::setFallbackSessionManagementEnabled(false);
    QT_WARNING_POP
}

SessionEnd::SessionEnd(MainForm* window) : QObject(window), window(window) {
    qApp->installEventFilter(this);
    // Direct: the session manager waits for the answer within this call.
    connect(
        qApp, &QGuiApplication::commitDataRequest, window,
        [window](QSessionManager&) { window->saveForSession(); }, Qt::DirectConnection);
    programexit::endOnForeignExit([window] { window->stopForEndNow(); });
}

bool SessionEnd::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Quit || watched != qApp)
        return false;
    window->endWithoutQuestion(0);
    return true;
}
