#pragma once
// Frameless windows take their outline from the opaque pixels of their background image.
#include <QMargins>
#include <QString>

class QWidget;

// Sets window's mask from the image resource. A missing or unreadable image leaves the
// window rectangular, with a warning, and returns false: the program goes on.
bool shapeWindowFromImage(QWidget* window, const QString& imageResource);
// The same for a window as large as it needs, drawn by its image cut at `borders` (a style
// sheet's border-image with those slices and border widths): the borders keep their size,
// what lies between them stretches to the window's. Shape it again when its size changes.
bool shapeWindowFromImage(QWidget* window, const QString& imageResource,
                          const QMargins& borders);
// A popup drawn by its background image: no frame, outline from the image, and kept above
// other windows when asked or when the user's setting says so.
void makeFramelessShaped(QWidget* window, const QString& imageResource, bool alwaysOnTop = false);
