/*
 * Masks windows to the opaque pixels of an image, either as it is or stretched by its border
 * slices; windowImage loads the image and, when it can't, clears any earlier mask, so a failed
 * reshape leaves the window rectangular rather than keeping an outdated outline.
 */
#include "core/windowshape.h"

#include "platform/settingskeys.h"
#include "platform/settingsstore.h"

#include <QBitmap>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <qdrawutil.h>

namespace {

QPixmap windowImage(QWidget* window, const QString& imageResource) {
    const QPixmap image(imageResource);
    if (image.isNull()) {
        qWarning("Window image %s is missing; the window keeps its rectangular shape",
                 qUtf8Printable(imageResource));
        window->clearMask();
    }
    return image;
}

} // namespace

bool shapeWindowFromImage(QWidget* window, const QString& imageResource) {
    const QPixmap image = windowImage(window, imageResource);
    if (image.isNull())
        return false;
    window->setMask(image.mask());
    return true;
}

bool shapeWindowFromImage(QWidget* window, const QString& imageResource,
                          const QMargins& borders) {
    const QPixmap image = windowImage(window, imageResource);
    if (image.isNull())
        return false;
    // Drawn at the window's current size: a 300x200 window with 10-pixel borders keeps 10-pixel
    // edges and stretches the middle to 280x180.
    QPixmap drawn(window->size());
    drawn.fill(Qt::transparent);
    {
        QPainter painter(&drawn);
        qDrawBorderPixmap(&painter, drawn.rect(), borders, image);
    }
    window->setMask(drawn.mask());
    return true;
}

void makeFramelessShaped(QWidget* window, const QString& imageResource, bool alwaysOnTop) {
    if (alwaysOnTop || SettingsStore().boolean(QString::fromLatin1(SettingsKeys::StayOnTop)))
        window->setWindowFlags(window->windowFlags() | Qt::WindowStaysOnTopHint);
    window->setWindowFlags(window->windowFlags() | Qt::FramelessWindowHint);
    shapeWindowFromImage(window, imageResource);
}
