// Draws the program's pictures into the folder given as the only argument; see draw-images
// beside this file for how and when it runs. One flat style throughout: the blue accent
// for glyphs, bands and selections, neutral greys for surfaces and lines, red only for
// errors and the close button under the mouse. Small icons (16 to 23 px) use 1.5 px
// strokes, tool bar icons 2.5 px.
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QVector>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

const QColor kAccent(0x2f, 0x6d, 0xb5);
const QColor kAccentDark(0x22, 0x53, 0x8e);
const QColor kAccentPale(0xe3, 0xed, 0xf8);
const QColor kInk(0x4a, 0x55, 0x68);
const QColor kMuted(0x9a, 0xa5, 0xb3);
const QColor kLine(0xcd, 0xd6, 0xe1);
const QColor kSurface(0xf3, 0xf6, 0xf9);
const QColor kDanger(0xd6, 0x45, 0x45);
const QColor kWhite(Qt::white);

constexpr qreal kSmallStroke = 1.5;
constexpr qreal kToolStroke = 2.5;

QString outDir;
int failures = 0;

// Every outline in the file takes its pen from here, so line ends and corners come out round;
// callers pass widths such as kSmallStroke or a literal 1 for hairline borders.
QPen stroke(const QColor& colour, qreal width) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Runs draw on a transparent canvas of the given size and saves it as PNG.
void png(const QString& name, int w, int h, const std::function<void(QPainter&)>& draw) {
    // Painting goes into the premultiplied format, and the result is converted to plain ARGB32
    // only at the save step below.
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The painter lives only inside this brace block, so it is destroyed and painting has
        // ended before the image is converted and saved.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        draw(p);
    }
    // The name is joined to outDir with a slash and written as PNG; only the boolean result of
    // save() is checked.
    if (!image.convertToFormat(QImage::Format_ARGB32).save(outDir + "/" + name, "PNG")) {
        std::fprintf(stderr, "drawimages: cannot write %s\n", qPrintable(name));
        ++failures;
    }
}

// ---- shapes shared by several pictures -------------------------------------------------

QPainterPath roundedRect(const QRectF& r, qreal radius) {
    // Both radii are equal, so the corners are circular; callers offset r by 0.5 px where a 1 px
    // border is stroked, so the line falls on whole pixels.
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// A rectangle with only its top corners rounded (tabs, title strips).
QPainterPath topRounded(const QRectF& r, qreal radius) {
    // The path runs counter to the drawing order of a box: up the left side, over both top arcs
    // (each a 90 degree clockwise sweep), down the right, and closes along the bottom with square
    // corners. The radius should not exceed half the width or height.
    QPainterPath path;
    path.moveTo(r.left(), r.bottom());
    path.lineTo(r.left(), r.top() + radius);
    path.arcTo(QRectF(r.left(), r.top(), 2 * radius, 2 * radius), 180, -90);
    path.lineTo(r.right() - radius, r.top());
    path.arcTo(QRectF(r.right() - 2 * radius, r.top(), 2 * radius, 2 * radius), 90, -90);
    path.lineTo(r.right(), r.bottom());
    path.closeSubpath();
    return path;
}

// A folder in the box r: a tab on the back sheet, the front sheet below it.
QPainterPath folderShape(const QRectF& r) {
    // Example with the 21 px file icon's box (2, 3.5, 17, 14): tabW is about 7.14, tabH about 2.24
    // and rad 1.4. The tab's top runs flat for tabW - tabH, then drops at 45 degrees, because dx
    // and dy are both tabH, to the front sheet's top edge.
    const qreal tabW = r.width() * 0.42, tabH = r.height() * 0.16, rad = r.height() * 0.1;
    QPainterPath path;
    path.moveTo(r.left(), r.top() + rad);
    // Quadratic curves with the corner as control point stand in for arcs at each of the four
    // outer corners.
    path.quadTo(r.left(), r.top(), r.left() + rad, r.top());
    path.lineTo(r.left() + tabW - tabH, r.top());
    path.lineTo(r.left() + tabW, r.top() + tabH);
    path.lineTo(r.right() - rad, r.top() + tabH);
    path.quadTo(r.right(), r.top() + tabH, r.right(), r.top() + tabH + rad);
    path.lineTo(r.right(), r.bottom() - rad);
    path.quadTo(r.right(), r.bottom(), r.right() - rad, r.bottom());
    path.lineTo(r.left() + rad, r.bottom());
    path.quadTo(r.left(), r.bottom(), r.left(), r.bottom() - rad);
    path.closeSubpath();
    return path;
}

// Draws the shaft with the current pen, then a two-stroke head at ±45 degrees back from the tip.
// For (8, 2.5) to (8, 10.5) with head 4.5, angle is π/2, so the head ends land at about (4.82,
// 7.32) and (11.18, 7.32). If from equals to, atan2 gives 0 and the head opens towards the left.
// Only the pen is used; the brush is ignored.
void arrow(QPainter& p, QPointF from, QPointF to, qreal head) {
    p.drawLine(from, to);
    const qreal angle = std::atan2(to.y() - from.y(), to.x() - from.x());
    const qreal spread = M_PI / 4;
    const QPointF a(to.x() - head * std::cos(angle - spread),
                    to.y() - head * std::sin(angle - spread));
    const QPointF b(to.x() - head * std::cos(angle + spread),
                    to.y() - head * std::sin(angle + spread));
    p.drawPolyline(QPolygonF({a, to, b}));
}

void playTriangle(QPainter& p, QPointF centre, qreal size, const QColor& colour) {
    // The triangle is w wide, split 0.38 before and 0.62 after the centre, which puts its centroid
    // within about 0.05 w of the centre. The callers add their own 0.2 to 0.5 px shift to the
    // right.
    const qreal h = size, w = size * 0.9;
    QPainterPath path;
    path.moveTo(centre.x() - w * 0.38, centre.y() - h / 2);
    path.lineTo(centre.x() + w * 0.62, centre.y());
    path.lineTo(centre.x() - w * 0.38, centre.y() + h / 2);
    path.closeSubpath();
    // The pen is 12 % of the size with round joins and matches the fill, so the corners come out
    // rounded and the shape grows by half the pen width on each side.
    p.setPen(QPen(colour, size * 0.12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(colour);
    p.drawPath(path);
}

void pauseBars(QPainter& p, QPointF centre, qreal size, const QColor& colour) {
    // The two bars and the gap between them span 0.82 size, centred on the given point; with size
    // 9, each bar is 2.7 wide and the gap is 1.98.
    const qreal barW = size * 0.3, gap = size * 0.22;
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(centre.x() - gap / 2 - barW, centre.y() - size / 2, barW, size),
                      barW * 0.3, barW * 0.3);
    p.drawRoundedRect(QRectF(centre.x() + gap / 2, centre.y() - size / 2, barW, size), barW * 0.3,
                      barW * 0.3);
}

void disc(QPainter& p, QPointF centre, qreal radius, const QColor& colour) {
    // Leaves the painter with no pen and a colour brush, so any stroke drawn after a disc must set
    // its pen again first; several icons below depend on this order.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(centre, radius, radius);
}

// ---- window backgrounds ------------------------------------------------------------------

// The accent band across the top of a window background, `band` pixels high.
void accentBand(QPainter& p, int w, int band) {
    // The band is painted over rows 0 to band-1, and a one-pixel darker rule sits just under it at
    // row `band`.
    p.fillRect(QRectF(0, 0, w, band), kAccent);
    p.fillRect(QRectF(0, band, w, 1), kAccentDark);
    // A faint lighter sweep keeps the band from looking like a flat slab.
    QLinearGradient sheen(0, 0, w, band);
    sheen.setColorAt(0, QColor(255, 255, 255, 28));
    sheen.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(QRectF(0, 0, w, band), sheen);
}

// A frameless window's face: white card with rounded, transparent corners, a thin border
// and a blue band that carries the white title text of the forms.
void dialogBackground(const QString& name, int w, int h, int band) {
    png(name, w, h, [=](QPainter& p) {
        // The card is inset by half a pixel, so its 1 px border stays inside the canvas and lands
        // on whole pixels.
        const QRectF card(0.5, 0.5, w - 1, h - 1);
        const QPainterPath shape = roundedRect(card, 10);
        p.fillPath(shape, kWhite);
        p.save();
        // The band is clipped to the rounded card so its square corners do not fill the card's
        // transparent corners; the border is drawn after restore(), so it is not clipped and sits
        // on top of both.
        p.setClipPath(shape);
        accentBand(p, w, band);
        p.restore();
        p.setPen(stroke(kAccentDark.darker(110), 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
    });
}

// The login window: white, with an accent band across the top like the other windows'
// bands, on which the logo sits and the status line shows in white; the busy animation's
// pale ring turns on it too.
void loginBackground(const QString& name, int w, int h, int band) {
    png(name, w, h, [=](QPainter& p) {
        const QPainterPath shape = roundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 10);
        p.fillPath(shape, kWhite);
        p.save();
        p.setClipPath(shape);
        accentBand(p, w, band);
        // The bottom 44 px get a surface-coloured strip with a one-pixel line rule along its top
        // edge, inside the same clip as the band.
        p.fillRect(QRectF(0, h - 44, w, 44), kSurface);
        p.fillRect(QRectF(0, h - 44, w, 1), kLine);
        p.restore();
        p.setPen(stroke(kAccentDark.darker(110), 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
    });
}

void backgrounds() {
    // Each call writes one file: width, height, and as the last argument the height in pixels of
    // the accent band.
    dialogBackground("popup_msg.png", 420, 220, 44);
    dialogBackground("popup_play.png", 369, 179, 32);
    dialogBackground("popup_download.png", 442, 219, 44);
    dialogBackground("popup_infofile.png", 396, 300, 44);
    dialogBackground("popup_about.png", 442, 179, 44);
    dialogBackground("popup_changePass.png", 442, 161, 40);
    dialogBackground("popup_folder_small.png", 442, 128, 40);
    dialogBackground("popup_movefile.png", 320, 350, 42);
    dialogBackground("popup_option_container.png", 584, 353, 50);
    dialogBackground("searchTitle_1.png", 600, 345, 44);
    dialogBackground("popup_subtitle.png", 442, 179, 44);
    loginBackground("form_logins.png", 441, 249, 58);
}

// ---- buttons, fields, tabs, strips -------------------------------------------------------

void pushButtons() {
    // Two states of one 95 x 25 button; only the fill and border colours differ, and the outline
    // is inset 0.5 px to stay sharp.
    auto button = [](const QString& name, const QColor& fill, const QColor& border) {
        png(name, 95, 25, [=](QPainter& p) {
            p.setPen(stroke(border, 1));
            p.setBrush(fill);
            p.drawRoundedRect(QRectF(0.5, 0.5, 94, 24), 4, 4);
        });
    };
    button("login_bt_on.png", QColor(0xf8, 0xfa, 0xfc), QColor(0xbf, 0xca, 0xd8));
    button("login_bt_off.png", QColor(0xe2, 0xe8, 0xef), QColor(0xb0, 0xbc, 0xcb));

    // Text field frames of any size with a 3 px corner radius; the error variant swaps in a tinted
    // fill and the danger border.
    auto field = [](const QString& name, int w, int h, const QColor& fill, const QColor& border) {
        png(name, w, h, [=](QPainter& p) {
            p.setPen(stroke(border, 1));
            p.setBrush(fill);
            p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 3, 3);
        });
    };
    field("login_textbox.png", 265, 20, kWhite, QColor(0xbf, 0xca, 0xd8));
    field("login_textbox_error.png", 265, 20, QColor(0xff, 0xf3, 0xf3), kDanger);
    field("field_mota.png", 265, 60, kWhite, QColor(0xbf, 0xca, 0xd8));
    field("form_tools_option_box.png", 121, 251, kWhite, kLine);

    png("list_2.png", 20, 20, [](QPainter& p) {
        p.setPen(stroke(kInk, kSmallStroke));
        // A downward chevron: three points forming a V with its tip at (10, 12).
        p.drawPolyline(QPolygonF({QPointF(6, 8), QPointF(10, 12), QPointF(14, 8)}));
    });
}

// Title bar buttons: grey at rest, filled (red for close) when pressed or under the mouse.
void titleButtons() {
    using Glyph = std::function<void(QPainter&)>;
    // Each base name gives two 18 x 17 files. The glyph lambdas draw with whatever pen and brush
    // make set beforehand: grey on a bordered pale face for _off, white on a full-bleed hot colour
    // with no border for _on.
    auto make = [](const QString& base, const Glyph& glyph, const QColor& hot) {
        png(base + "_off.png", 18, 17, [=](QPainter& p) {
            p.setPen(stroke(kLine, 1));
            p.setBrush(QColor(0xee, 0xf2, 0xf7));
            // Only the off state is inset by half a pixel for its 1 px border; the on state fills
            // the whole canvas.
            p.drawRoundedRect(QRectF(0.5, 0.5, 17, 16), 3, 3);
            p.setPen(stroke(kInk, kSmallStroke));
            p.setBrush(Qt::NoBrush);
            glyph(p);
        });
        png(base + "_on.png", 18, 17, [=](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(hot);
            p.drawRoundedRect(QRectF(0, 0, 18, 17), 3, 3);
            p.setPen(stroke(kWhite, kSmallStroke));
            p.setBrush(Qt::NoBrush);
            glyph(p);
        });
    };
    make(
        "bt_close",
        [](QPainter& p) {
            p.drawLine(QPointF(6, 5.5), QPointF(12, 11.5));
            p.drawLine(QPointF(12, 5.5), QPointF(6, 11.5));
        },
        kDanger);
    make(
        "bt_hide", [](QPainter& p) { p.drawLine(QPointF(5.5, 11), QPointF(12.5, 11)); }, kAccent);
    make(
        "bt_zoom", [](QPainter& p) { p.drawRect(QRectF(5.5, 5, 7, 7)); }, kAccent);
    make(
        "bt_zoom_1",
        [](QPainter& p) {
            // The back window is only the part of its outline that the front one does not cover:
            // it starts above the front square's top edge (y 7) and stops at its right edge (x
            // 11.5).
            p.drawPolyline(QPolygonF({QPointF(7.5, 6), QPointF(7.5, 4.5), QPointF(13, 4.5),
                                      QPointF(13, 10), QPointF(11.5, 10)}));
            p.drawRect(QRectF(5, 7, 6.5, 6));
        },
        kAccent);
}

void tabsAndStrips() {
    png("subtabs.png", 144, 38, [](QPainter& p) {
        // The shape's bottom is at y 38.5 on a 38 px canvas, so the bottom run of the border falls
        // outside the image and the tab stays open at the bottom. The 3 px accent strip at the top
        // is clipped to the rounded corners.
        const QPainterPath shape = topRounded(QRectF(0.5, 0.5, 143, 38), 6);
        p.fillPath(shape, kWhite);
        p.setPen(stroke(kLine, 1));
        p.drawPath(shape);
        p.save();
        p.setClipPath(shape);
        p.fillRect(QRectF(0, 0, 144, 3), kAccent);
        p.restore();
    });
    // Unselected tabs, tool strip buttons, table header sections and size grips.
    png("subtabs_off.png", 144, 38, [](QPainter& p) {
        QLinearGradient g(0, 0, 0, 38);
        g.setColorAt(0, QColor(0xfa, 0xfb, 0xfd));
        g.setColorAt(1, QColor(0xec, 0xf0, 0xf5));
        p.fillRect(QRectF(0, 0, 144, 38), g);
        // This draws a bottom rule and a short one-pixel divider on the right edge, from y 6 to y
        // 32, that separates adjacent pieces.
        p.fillRect(QRectF(0, 37, 144, 1), kLine);
        p.fillRect(QRectF(143, 6, 1, 26), kLine);
    });
    png("maintabs_on.png", 120, 32, [](QPainter& p) {
        // The same open-bottom trick as subtabs: a 32 px high shape from y 0.5 on a 32 px canvas
        // loses its bottom border row.
        const QPainterPath shape = topRounded(QRectF(0.5, 0.5, 119, 32), 6);
        p.fillPath(shape, kWhite);
        p.setPen(stroke(kLine, 1));
        p.drawPath(shape);
        p.save();
        p.setClipPath(shape);
        p.fillRect(QRectF(0, 0, 120, 3), kAccent);
        p.restore();
    });
    png("maintabs_off.png", 120, 32, [](QPainter& p) {
        const QPainterPath shape = topRounded(QRectF(0.5, 0.5, 119, 32), 6);
        p.fillPath(shape, QColor(0xe6, 0xeb, 0xf1));
        p.setPen(stroke(kLine, 1));
        p.drawPath(shape);
    });

    // Every column of these headers is identical, because the gradient is purely vertical and the
    // rule spans the full width, so the narrow 5 and 6 px images stretch sideways without change.
    // ruleHeight is counted up from the bottom row.
    auto header = [](const QString& name, int w, const QColor& top, const QColor& bottom,
                     const QColor& rule, int ruleHeight) {
        png(name, w, 35, [=](QPainter& p) {
            QLinearGradient g(0, 0, 0, 35);
            g.setColorAt(0, top);
            g.setColorAt(1, bottom);
            p.fillRect(QRectF(0, 0, w, 35), g);
            p.fillRect(QRectF(0, 35 - ruleHeight, w, ruleHeight), rule);
        });
    };
    header("bg_title_content_delay.png", 5, QColor(0xfa, 0xfb, 0xfd), QColor(0xee, 0xf2, 0xf6),
           kLine, 1);
    header("bg_title_content_delay_on.png", 5, QColor(0xee, 0xf4, 0xfc), kAccentPale, kAccent, 2);
    header("titlie_quanly_tree_mid.png", 6, QColor(0xf2, 0xf6, 0xfb), QColor(0xe4, 0xeb, 0xf3),
           kLine, 1);

    png("form_tools_option_title.png", 420, 35, [](QPainter& p) {
        const QPainterPath shape = topRounded(QRectF(0, 0, 420, 35), 6);
        p.fillPath(shape, kSurface);
        // A 2 px accent rule fills rows 33 and 34, the last two of the 35 px strip.
        p.fillRect(QRectF(0, 33, 420, 2), kAccent);
    });
    // Holder of the start-all and pause-all buttons (16 x 16 at x 10 and x 44).
    png("bg_bt.png", 70, 22, [](QPainter& p) {
        p.setPen(stroke(kLine, 1));
        p.setBrush(kSurface);
        // A corner radius of 10.5, half the 21 px inner height, makes the ends fully round.
        p.drawRoundedRect(QRectF(0.5, 0.5, 69, 21), 10.5, 10.5);
        // The divider at x 35 is halfway between the first button's right edge (10 + 16 = 26) and
        // the second's left edge (44).
        p.fillRect(QRectF(35, 5, 1, 12), kLine);
    });
    png("bg_menu_top.png", 40, 22, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kAccentPale);
        p.drawRoundedRect(QRectF(0, 1, 40, 20), 3, 3);
    });
}

// The main window's own frame: the title bar in three pieces (the ends carry the rounded
// outer corners, the middle is tiled) and the tile behind the tab area. The window is
// translucent, so whatever these leave transparent is see-through.
void mainWindowFrame() {
    const QColor edge(0x9b, 0xbc, 0xe0);
    // The gradient runs along y from 0 to 40 no matter which rectangle is filled, so the middle
    // and end pieces match row for row when placed side by side. Each piece gets a 3 px accent top
    // and a 1 px edge line at row 39.
    auto titleFill = [edge](QPainter& p, const QRectF& r) {
        QLinearGradient g(0, 0, 0, 40);
        g.setColorAt(0, kWhite);
        g.setColorAt(1, QColor(0xe8, 0xef, 0xf7));
        p.fillRect(r, g);
        p.fillRect(QRectF(r.left(), 0, r.width(), 3), kAccent);
        p.fillRect(QRectF(r.left(), 39, r.width(), 1), edge);
    };
    png("title_mid.png", 8, 40, [=](QPainter& p) { titleFill(p, QRectF(0, 0, 8, 40)); });
    auto end = [=](const QString& name, bool left) {
        png(name, 12, 40, [=](QPainter& p) {
            // A shape wider than the piece, so only the outer corner is rounded.
            const QRectF wide = left ? QRectF(0.5, 0.5, 30, 40) : QRectF(-19.5, 0.5, 31, 40);
            const QPainterPath shape = topRounded(wide, 8);
            p.save();
            p.setClipPath(shape);
            titleFill(p, QRectF(0, 0, 12, 40));
            p.restore();
            // The outline is stroked after restore() and is not clipped, so the rounded corner and
            // the outer side get the edge line over the fill.
            p.setPen(stroke(edge, 1));
            p.setBrush(Qt::NoBrush);
            p.drawPath(shape);
        });
    };
    end("title_left.png", true);
    end("title_right.png", false);
    // A plain 16 x 16 tile of the surface colour.
    png("mainform_body.png", 16, 16, [](QPainter& p) { p.fillRect(QRectF(0, 0, 16, 16), kSurface); });
}

// ---- small icons (menus, table cells, state decorations) -------------------------------

void stateIcons() {
    png("bt_start.png", 16, 16, [](QPainter& p) { playTriangle(p, QPointF(8, 8), 9, kAccent); });
    png("bt_pause.png", 16, 16, [](QPainter& p) { pauseBars(p, QPointF(8, 8), 9, kAccent); });
    // The white stroke has to be set after disc(), which leaves the painter with no pen; the dot
    // below is a second disc.
    png("erroricon.png", 16, 16, [](QPainter& p) {
        disc(p, QPointF(8, 8), 7, kDanger);
        p.setPen(stroke(kWhite, 1.8));
        p.drawLine(QPointF(8, 4.5), QPointF(8, 8.8));
        disc(p, QPointF(8, 11.6), 1.1, kWhite);
    });
    // The queue's start and pause buttons, and their look while they take no input.
    for (const bool off : {false, true}) {
        // Each pass writes the start and stop pair; the off pass swaps the accent for the muted
        // grey, so the loop yields four files.
        const QColor fill = off ? kMuted : kAccent;
        png(off ? "bt_start_all_off.png" : "bt_start_all.png", 16, 16, [fill](QPainter& p) {
            disc(p, QPointF(8, 8), 7.5, fill);
            // The triangle's centre is nudged 0.2 px to the right inside the disc.
            playTriangle(p, QPointF(8.2, 8), 6.5, kWhite);
        });
        png(off ? "bt_stop_all_off.png" : "bt_stop_all.png", 16, 16, [fill](QPainter& p) {
            disc(p, QPointF(8, 8), 7.5, fill);
            pauseBars(p, QPointF(8, 8), 6.5, kWhite);
        });
    }
}

void arrowIcons() {
    png("bt_down.png", 16, 16, [](QPainter& p) {
        p.setPen(stroke(kAccent, kSmallStroke));
        // A downward arrow ending above a 10 px baseline at y 13.5.
        arrow(p, QPointF(8, 2.5), QPointF(8, 10.5), 4.5);
        p.drawLine(QPointF(3, 13.5), QPointF(13, 13.5));
    });
    png("up.png", 16, 16, [](QPainter& p) {
        p.setPen(stroke(kAccent, kSmallStroke));
        arrow(p, QPointF(8, 13.5), QPointF(8, 2.5), 5);
    });
    png("down.png", 16, 16, [](QPainter& p) {
        p.setPen(stroke(kAccent, kSmallStroke));
        arrow(p, QPointF(8, 2.5), QPointF(8, 13.5), 5);
    });
    png("bt_logout.png", 16, 16, [](QPainter& p) {
        p.setPen(stroke(kAccent, kSmallStroke));
        // An open bracket for the door, with its gap on the right, and an arrow that leaves
        // through it.
        p.drawPolyline(
            QPolygonF({QPointF(9, 2.5), QPointF(3, 2.5), QPointF(3, 13.5), QPointF(9, 13.5)}));
        arrow(p, QPointF(6.5, 8), QPointF(13.5, 8), 3.5);
    });
}

void fileActionIcons() {
    png("bt_exportfile_on.png", 16, 16, [](QPainter& p) {
        p.setPen(stroke(kAccent, kSmallStroke));
        p.setBrush(kAccentPale);
        // The back sheet is drawn first and the white-filled front sheet overlaps it, hiding the
        // part of the back outline that falls underneath.
        p.drawRoundedRect(QRectF(5.5, 1.5, 8, 9.5), 1.5, 1.5);
        p.setBrush(kWhite);
        p.drawRoundedRect(QRectF(2.5, 5, 8, 9.5), 1.5, 1.5);
    });
    png("share.png", 16, 16, [](QPainter& p) {
        p.setPen(stroke(kAccent, kSmallStroke));
        p.drawLine(QPointF(4, 8), QPointF(12, 3.5));
        p.drawLine(QPointF(4, 8), QPointF(12, 12.5));
        // The lines are drawn before the discs because disc() turns the pen off; the discs then
        // cover the lines' ends.
        disc(p, QPointF(12, 3.5), 2.3, kAccent);
        disc(p, QPointF(4, 8), 2.3, kAccent);
        disc(p, QPointF(12, 12.5), 2.3, kAccent);
    });
    png("sendEmail.png", 16, 16, [](QPainter& p) {
        p.setPen(stroke(kAccent, kSmallStroke));
        p.setBrush(kAccentPale);
        p.drawRoundedRect(QRectF(1.5, 3.5, 13, 9), 1.5, 1.5);
        p.setBrush(Qt::NoBrush);
        // The envelope flap is a V from the top corners to the middle, drawn unfilled over the
        // body.
        p.drawPolyline(QPolygonF({QPointF(2, 4.5), QPointF(8, 9), QPointF(14, 4.5)}));
    });
    png("icon_edit_file.png", 16, 16, [](QPainter& p) {
        p.setPen(stroke(kAccent, kSmallStroke));
        p.setBrush(kAccentPale);
        p.drawPolygon(QPolygonF({QPointF(10.5, 2.5), QPointF(13.5, 5.5), QPointF(5.5, 13.5),
                                 QPointF(2.5, 13.5), QPointF(2.5, 10.5)}));
        // A short stroke across the pencil near its top end, parallel to the end edge.
        p.drawLine(QPointF(9, 4), QPointF(12, 7));
    });
    png("search.png", 21, 23, [](QPainter& p) {
        p.setPen(stroke(kAccent, 2));
        p.setBrush(kWhite);
        // The ring is centred on (9, 9.5) with radius 5.5 and a 2 px pen, so its stroke spans
        // about 4.5 to 6.5 from the centre.
        p.drawEllipse(QPointF(9, 9.5), 5.5, 5.5);
        p.setPen(stroke(kAccent, 2.8));
        // The handle starts about 6.0 px from the centre, inside the ring's stroke, so the two
        // join; the thicker 2.8 px pen makes it heavier than the ring.
        p.drawLine(QPointF(13.2, 13.8), QPointF(17.5, 18.2));
    });
}

void padlock(QPainter& p, const QColor& colour, bool open) {
    p.setPen(stroke(colour, 1.6));
    p.setBrush(Qt::NoBrush);
    QPainterPath shackle;
    // Opening lifts the whole shackle by 2 px. The right side also ends where the arc ends, at
    // (11, 3), so when open neither leg reaches the body top at y 7. When closed, both legs run
    // down to y 7.5 and overlap the body.
    const qreal lift = open ? 2 : 0;
    shackle.moveTo(5, 7.5 - lift);
    shackle.lineTo(5, 5 - lift);
    // The arc sweeps 180 degrees clockwise, from the left leg over the top to the right leg.
    shackle.arcTo(QRectF(5, 2 - lift, 6, 6), 180, -180);
    shackle.lineTo(11, open ? 5 - lift : 7.5);
    p.drawPath(shackle);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // The body is filled after the shackle and covers the closed shackle's leg ends; the keyhole
    // disc is drawn last, in white.
    p.drawRoundedRect(QRectF(3, 7, 10, 7.5), 1.5, 1.5);
    disc(p, QPointF(8, 10.2), 1.2, kWhite);
}

void key(QPainter& p, const QColor& colour) {
    p.setPen(stroke(colour, 1.6));
    p.setBrush(Qt::NoBrush);
    // The bow is a ring at (5, 8) of radius 2.8, so the shaft starts on its right edge at x 7.8;
    // the two teeth hang below the shaft at x 11.5 and at its end.
    p.drawEllipse(QPointF(5, 8), 2.8, 2.8);
    p.drawLine(QPointF(7.8, 8), QPointF(14, 8));
    p.drawLine(QPointF(11.5, 8), QPointF(11.5, 10.5));
    p.drawLine(QPointF(14, 8), QPointF(14, 10));
}

void chainLink(QPainter& p, const QColor& colour, bool broken) {
    p.setPen(stroke(colour, 1.6));
    p.setBrush(Qt::NoBrush);
    p.save();
    // The links are laid out along x around the icon's centre and then turned 45 degrees upwards;
    // save() and restore() keep that turn from affecting the break marks below.
    p.translate(8, 8);
    p.rotate(-45);
    if (broken) {
        // When broken, the two links span -8 to -1.5 and 1.5 to 8, leaving a 3 px gap. When whole,
        // they span -7.5 to 1 and -1 to 7.5, overlapping by 2 px.
        p.drawRoundedRect(QRectF(-8, -2.5, 6.5, 5), 2.5, 2.5);
        p.drawRoundedRect(QRectF(1.5, -2.5, 6.5, 5), 2.5, 2.5);
    } else {
        p.drawRoundedRect(QRectF(-7.5, -2.5, 8.5, 5), 2.5, 2.5);
        p.drawRoundedRect(QRectF(-1, -2.5, 8.5, 5), 2.5, 2.5);
    }
    p.restore();
    if (broken) {
        // The break marks are drawn in unrotated icon coordinates, as two short diagonal ticks
        // near opposite corners.
        p.drawLine(QPointF(2.5, 3), QPointF(4, 4.5));
        p.drawLine(QPointF(12, 11.5), QPointF(13.5, 13));
    }
}

// Pairs of table cell icons: the accent one says "set", the grey one "not set".
void flagIcons() {
    png("lock.png", 16, 16, [](QPainter& p) { padlock(p, kAccent, false); });
    png("unlock.png", 16, 16, [](QPainter& p) { padlock(p, kMuted, true); });
    png("password.png", 16, 16, [](QPainter& p) { key(p, kAccent); });
    png("unpassword.png", 16, 16, [](QPainter& p) { key(p, kMuted); });
    png("direct_link.png", 16, 16, [](QPainter& p) { chainLink(p, kAccent, false); });
    png("undirect_link.png", 16, 16, [](QPainter& p) { chainLink(p, kMuted, true); });
}

void fileIcons() {
    png("icon_file.png", 21, 21, [](QPainter& p) {
        p.setPen(stroke(kAccent, kSmallStroke));
        p.setBrush(kWhite);
        // The page outline cuts its top-right corner; the polyline then draws the fold as the
        // sides of the small square taken off.
        p.drawPolygon(QPolygonF({QPointF(4.5, 2.5), QPointF(12.5, 2.5), QPointF(16.5, 6.5),
                                 QPointF(16.5, 18.5), QPointF(4.5, 18.5)}));
        p.drawPolyline(QPolygonF({QPointF(12.5, 2.5), QPointF(12.5, 6.5), QPointF(16.5, 6.5)}));
        p.drawLine(QPointF(7.5, 10.5), QPointF(13.5, 10.5));
        p.drawLine(QPointF(7.5, 13.5), QPointF(13.5, 13.5));
    });
    // "on" is the resting look of the folder button, "off" the pressed or hovered one.
    auto folder = [](const QString& name, const QColor& colour) {
        png(name, 21, 21, [=](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawPath(folderShape(QRectF(2, 3.5, 17, 14)));
            p.setBrush(colour.lighter(125));
            p.drawRoundedRect(QRectF(2, 7.5, 17, 10), 1.5, 1.5);
        });
    };
    folder("folder_qlfile_on.png", kAccent);
    folder("folder_qlfile_off.png", kAccentDark);

    png("home.png", 72, 72, [](QPainter& p) {
        QPainterPath house;
        house.moveTo(36, 9);
        house.lineTo(64, 34);
        house.lineTo(56, 34);
        house.lineTo(56, 62);
        house.lineTo(16, 62);
        house.lineTo(16, 34);
        house.lineTo(8, 34);
        house.closeSubpath();
        // A 5 px round-join pen in the fill colour rounds the roof and eave corners and grows the
        // house by 2.5 px on every side.
        p.setPen(QPen(kAccent, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(kAccent);
        p.drawPath(house);
        p.setPen(Qt::NoPen);
        p.setBrush(kWhite);
        // The door is a white rounded rectangle standing on the house's base line at y 62.
        p.drawRoundedRect(QRectF(29, 42, 14, 20), 3, 3);
    });
}

// ---- tool bar icons ------------------------------------------------------------------------

void toolbarIcons() {
    // The download and upload tool bars show these at 40 x 40.
    png("icon_batdau_on.png", 40, 40, [](QPainter& p) {
        disc(p, QPointF(20, 20), 16, kAccent);
        playTriangle(p, QPointF(20.5, 20), 14, kWhite);
    });
    png("icon_tamngung_on.png", 40, 40, [](QPainter& p) {
        disc(p, QPointF(20, 20), 16, kAccent);
        pauseBars(p, QPointF(20, 20), 13, kWhite);
    });
    png("icon_taomoi_on.png", 40, 40, [](QPainter& p) {
        disc(p, QPointF(20, 20), 16, kAccent);
        p.setPen(stroke(kWhite, 3));
        p.drawLine(QPointF(20, 12.5), QPointF(20, 27.5));
        p.drawLine(QPointF(12.5, 20), QPointF(27.5, 20));
    });
    png("icon_xoa_on.png", 25, 34, [](QPainter& p) {
        p.setPen(stroke(kAccent, kToolStroke));
        // Lid line, then the lid's handle above it; after that the pen goes off so the can body is
        // filled without an outline.
        p.drawLine(QPointF(2.5, 9), QPointF(22.5, 9));
        p.drawRoundedRect(QRectF(9, 4.5, 7, 4.5), 1.5, 1.5);
        p.setPen(Qt::NoPen);
        p.setBrush(kAccent);
        p.drawRoundedRect(QRectF(4.5, 12, 16, 18.5), 2.5, 2.5);
        p.setPen(stroke(kWhite, 1.8));
        // Three white slats run down the body, 3.5 px apart.
        for (qreal x : {9.0, 12.5, 16.0})
            p.drawLine(QPointF(x, 16), QPointF(x, 26.5));
    });

    // The file manager's tool strip: 31 x 34 folders and a refresh, 30 x 30 upload.
    auto folderWith = [](const QString& name, const QColor& colour,
                         const std::function<void(QPainter&)>& mark) {
        // 31 x 34 folder buttons: a back shape plus a front sheet lightened by 20 %, then the mark
        // is drawn with the white tool pen and no brush set here.
        png(name, 31, 34, [=](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawPath(folderShape(QRectF(2, 7, 27, 21)));
            p.setBrush(colour.lighter(120));
            p.drawRoundedRect(QRectF(2, 12.5, 27, 15.5), 2, 2);
            p.setPen(stroke(kWhite, kToolStroke));
            p.setBrush(Qt::NoBrush);
            mark(p);
        });
    };
    // The plus sign is centred on the front sheet: x 2 + 27 / 2 = 15.5 and y 12.5 + 15.5 / 2 =
    // 20.25, with arms 4.75 px long.
    auto plus = [](QPainter& p) {
        p.drawLine(QPointF(15.5, 15.5), QPointF(15.5, 25));
        p.drawLine(QPointF(10.75, 20.25), QPointF(20.25, 20.25));
    };
    folderWith("icon_taothumuc_on.png", kAccent, plus);
    folderWith("icon_taothumuc_off.png", kAccentDark, plus);
    folderWith("icon_move_on.png", kAccent,
               [](QPainter& p) { arrow(p, QPointF(9.5, 20.25), QPointF(21.5, 20.25), 4.5); });

    png("icon_capnhat_on.png", 31, 34, [](QPainter& p) {
        disc(p, QPointF(15.5, 17), 13.5, kAccent);
        p.setPen(stroke(kWhite, kToolStroke));
        p.setBrush(Qt::NoBrush);
        const QRectF ring(9, 10.5, 13, 13);
        // Qt arcs take angles in sixteenths of a degree, counter-clockwise from three o'clock. The
        // two 150 degree arcs start at 30 and 210 degrees, leaving two 30 degree gaps on opposite
        // sides of the ring.
        p.drawArc(ring, 30 * 16, 150 * 16);
        p.drawArc(ring, 210 * 16, 150 * 16);
        // Arrow heads at the ends of both arcs, pointing along the turn.
        p.drawPolyline(QPolygonF({QPointF(22.5, 10.5), QPointF(21.2, 13.7), QPointF(18, 12.6)}));
        p.drawPolyline(QPolygonF({QPointF(8.5, 23.5), QPointF(9.8, 20.3), QPointF(13, 21.4)}));
    });
    png("go_up.png", 30, 30, [](QPainter& p) {
        disc(p, QPointF(15, 15), 13.5, kAccent);
        p.setPen(stroke(kWhite, kToolStroke));
        // The arrow runs upwards from y 22 to 8.5 with a 6 px head, drawn in white on the disc.
        arrow(p, QPointF(15, 22), QPointF(15, 8.5), 6);
    });
}

// ---- brand: program icon, tray icons, logo, account picture --------------------------------

QPainterPath cloud(const QRectF& r) {
    const qreal w = r.width(), h = r.height();
    QPainterPath base, left, right;
    // The base is the lower 55 % of the box with corners of about half its height. The two
    // ellipses make the left and right puffs; the right one reaches the top of the box.
    base.addRoundedRect(QRectF(r.left(), r.top() + h * 0.45, w, h * 0.55), h * 0.27, h * 0.27);
    left.addEllipse(QRectF(r.left() + w * 0.14, r.top() + h * 0.22, w * 0.38, h * 0.6));
    right.addEllipse(QRectF(r.left() + w * 0.36, r.top(), w * 0.46, h * 0.78));
    // Merging the three parts with united() gives a single outline with no inner seams.
    return base.united(left).united(right);
}

void brandIcons() {
    png("brisko_icon_128.png", 128, 128, [](QPainter& p) {
        QLinearGradient g(0, 0, 0, 128);
        g.setColorAt(0, kAccent.lighter(112));
        g.setColorAt(1, kAccent);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        // The rounded square leaves a 4 px transparent margin around the 128 px canvas.
        p.drawRoundedRect(QRectF(4, 4, 120, 120), 28, 28);
        p.setBrush(kWhite);
        p.drawPath(cloud(QRectF(20, 28, 88, 66)));
        // The arrow uses a thick accent pen and no brush change, so it reads as a cut through the
        // white cloud.
        p.setPen(QPen(kAccent, 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        arrow(p, QPointF(64, 48), QPointF(64, 82), 14);
    });

    // Tray icons: the program's square with the directions of the running transfers.
    auto tray = [](const QString& name, bool down, bool up) {
        png(name, 20, 20, [=](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(kAccent);
            p.drawRoundedRect(QRectF(0, 0, 20, 20), 4.5, 4.5);
            p.setPen(stroke(kWhite, 2));
            // With both flags set, an up arrow goes on the left and a down arrow on the right. The
            // last branch draws a single up arrow, which is also what both flags false would
            // produce.
            if (down && up) {
                arrow(p, QPointF(6.5, 15.5), QPointF(6.5, 4.5), 3.5);
                arrow(p, QPointF(13.5, 4.5), QPointF(13.5, 15.5), 3.5);
            } else if (down) {
                arrow(p, QPointF(10, 4), QPointF(10, 15.5), 5);
            } else {
                arrow(p, QPointF(10, 16), QPointF(10, 4.5), 5);
            }
        });
    };
    tray("icon_brisko_20x20_down.png", true, false);
    tray("icon_brisko_20x20_up.png", false, true);
    tray("icon_brisko_20x20_upndown.png", true, true);

    // The logo sits on white (login, title bar) and on the blue band (about): a white pill
    // reads on both.
    png("logo.png", 120, 21, [](QPainter& p) {
        p.setPen(stroke(kLine, 1));
        p.setBrush(kWhite);
        // A 10 px radius on a 20 px high box makes a full pill.
        p.drawRoundedRect(QRectF(0.5, 0.5, 119, 20), 10, 10);
        p.setPen(Qt::NoPen);
        p.setBrush(kAccent);
        p.drawEllipse(QRectF(3, 3, 15, 15));
        p.setPen(stroke(kWhite, 1.8));
        arrow(p, QPointF(10.5, 6), QPointF(10.5, 14.5), 3.5);
        QFont font("DejaVu Sans");
        font.setPixelSize(12);
        font.setBold(true);
        p.setFont(font);
        p.setPen(kAccent);
        const QRectF text(23, 0, 95, 21);
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, "Brisko");
        // The width is measured with the bold font, and with a trailing space, before bold is
        // turned off, so "Tool" starts one bold space after the brand word.
        const qreal brandWidth = QFontMetricsF(font).horizontalAdvance("Brisko ");
        font.setBold(false);
        p.setFont(font);
        p.setPen(kInk);
        // Shrinking the same text box from the left keeps the vertical centring of both words
        // identical.
        p.drawText(text.adjusted(brandWidth, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, "Tool");
    });

    png("thongtin_icon.png", 58, 67, [](QPainter& p) {
        const QPainterPath card = roundedRect(QRectF(0.5, 0.5, 57, 66), 10);
        p.fillPath(card, kAccentPale);
        p.save();
        p.setClipPath(card);
        // The head disc turns the pen off. The shoulders are a 40 px circle starting at y 40,
        // which runs past the 67 px canvas and is cut by the card clip.
        disc(p, QPointF(29, 25), 11, kAccent);
        p.setBrush(kAccent);
        p.drawEllipse(QRectF(9, 40, 40, 40));
        p.restore();
        p.setPen(stroke(kLine, 1));
        p.setBrush(Qt::NoBrush);
        // The border is drawn after restore(), so it goes on top and is not clipped.
        p.drawPath(card);
    });
}

// Language choices: the flags of Viet Nam and of the United Kingdom.
void flags() {
    png("vna.png", 16, 11, [](QPainter& p) {
        p.fillRect(QRect(0, 0, 16, 11), QColor(0xda, 0x25, 0x1d));
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            // Ten points alternate between an outer radius of 4.0 and an inner one of 1.6, 36
            // degrees apart, starting straight up from (8, 5.8); this makes a five-pointed star.
            const qreal r = (i % 2) ? 1.6 : 4.0, a = -M_PI / 2 + i * M_PI / 5;
            star << QPointF(8 + r * std::cos(a), 5.8 + r * std::sin(a));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xff, 0xdd, 0x00));
        p.drawPolygon(star);
    });
    png("gb.png", 16, 11, [](QPainter& p) {
        const QColor blue(0x01, 0x21, 0x69), red(0xc8, 0x10, 0x2e);
        p.fillRect(QRect(0, 0, 16, 11), blue);
        // The clip keeps the thick pen's ends of the diagonals inside the 16 x 11 flag.
        p.setClipRect(QRect(0, 0, 16, 11));
        p.setPen(QPen(kWhite, 2.6));
        p.drawLine(QPointF(0, 0), QPointF(16, 11));
        p.drawLine(QPointF(16, 0), QPointF(0, 11));
        // The thin red diagonals go over the white ones. The crosses are then filled on top in
        // this order, white 4 px and then red 2 px, so they cover the diagonals where they meet.
        p.setPen(QPen(red, 1));
        p.drawLine(QPointF(0, 0), QPointF(16, 11));
        p.drawLine(QPointF(16, 0), QPointF(0, 11));
        p.fillRect(QRectF(6, 0, 4, 11), kWhite);
        p.fillRect(QRectF(0, 3.5, 16, 4), kWhite);
        p.fillRect(QRectF(7, 0, 2, 11), red);
        p.fillRect(QRectF(0, 4.5, 16, 2), red);
    });
}

// ---- the busy animation (GIF) --------------------------------------------------------------

// Bit packer of GIF's LZW stream: codes go in least significant bit first.
class BitWriter {
public:
    void put(int code, int width) {
        // The new code is ORed in above the bits still pending, and whole bytes are then shifted
        // out from the bottom. For example, put(256, 9) on an empty writer emits 0x00 and keeps 1
        // bit pending. With codes of at most 12 bits, the accumulator never holds more than 19
        // bits.
        m_acc |= quint32(code) << m_bits;
        m_bits += width;
        while (m_bits >= 8) {
            m_bytes.append(char(m_acc & 0xff));
            m_acc >>= 8;
            m_bits -= 8;
        }
    }
    QByteArray finish() {
        // Any partial last byte is padded with zero high bits. The accumulator is reset, but
        // m_bytes is not, so a later put would append to what was already returned.
        if (m_bits > 0)
            m_bytes.append(char(m_acc & 0xff));
        m_acc = 0;
        m_bits = 0;
        return m_bytes;
    }

private:
    QByteArray m_bytes;
    quint32 m_acc = 0;
    int m_bits = 0;
};

QByteArray lzwEncode(const QByteArray& pixels, int minCodeSize) {
    // With minCodeSize 8, clear is 256 and end 257, and codes start 9 bits wide. New table entries
    // are numbered from 258 upwards.
    const int clear = 1 << minCodeSize, end = clear + 1;
    BitWriter out;
    // The table maps (prefix code, next byte) to a code. The prefix is at most 4095 (12 bits) and
    // the byte takes the low 8 bits, so every key is distinct.
    QHash<quint32, int> table;
    int codeSize = minCodeSize + 1, maxCode = end;
    out.put(clear, codeSize);
    // Reads the first byte unchecked, so pixels must hold at least one byte.
    int current = quint8(pixels.at(0));
    for (int i = 1; i < pixels.size(); ++i) {
        const int next = quint8(pixels.at(i));
        const quint32 key = (quint32(current) << 8) | quint32(next);
        const auto found = table.constFind(key);
        // If the string extended by this byte is already known, the code keeps growing the current
        // string instead of emitting anything.
        if (found != table.constEnd()) {
            current = *found;
            continue;
        }
        // The longest known string is emitted at the current width; its extension gets the next
        // code. The width grows once that code reaches 1 << codeSize, for example from 9 to 10
        // bits when code 512 is assigned.
        out.put(current, codeSize);
        table.insert(key, ++maxCode);
        if (maxCode >= (1 << codeSize))
            ++codeSize;
        // When the code space is full, a clear is sent at the current 12 bit width, and the table
        // and width start again from their initial state.
        if (maxCode == 4095) {
            out.put(clear, codeSize);
            table.clear();
            codeSize = minCodeSize + 1;
            maxCode = end;
        }
        current = next;
    }
    // Flushes the pending string, then a clear at the width still in force. The end code follows
    // at the initial width, because a clear resets the width.
    out.put(current, codeSize);
    out.put(clear, codeSize);
    out.put(end, minCodeSize + 1);
    return out.finish();
}

void putWord(QByteArray& out, int value) {
    // Writes 16 bits low byte first, as GIF stores its numbers; bits above 16 are dropped.
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

// An animated GIF over a palette that runs from white (index 1) to the accent (index 255);
// index 0 is transparent. Each pixel's coverage picks its index, so edges are smooth on the
// light faces where the animation is shown.
QByteArray encodeGif(const QVector<QImage>& frames, int delayCentiseconds) {
    // Every frame is assumed to have the first frame's size, and frames must not be empty.
    const int w = frames.first().width(), h = frames.first().height();
    QByteArray gif("GIF89a");
    putWord(gif, w);
    putWord(gif, h);
    gif.append(char(0xf7)); // global colour table of 256 entries
    gif.append(char(0));
    gif.append(char(0));
    for (int i = 0; i < 256; ++i) {
        // Index 1 has t = 0 (white) and index 255 has t = 1 (the accent), with each channel
        // blended linearly in between. Index 0 holds white only as a placeholder, because it is
        // the transparent index.
        const qreal t = i == 0 ? 0 : (i - 1) / 254.0;
        const QColor c =
            i == 0 ? kWhite
                   : QColor::fromRgbF(1 + t * (kAccent.redF() - 1), 1 + t * (kAccent.greenF() - 1),
                                      1 + t * (kAccent.blueF() - 1));
        gif.append(char(c.red()));
        gif.append(char(c.green()));
        gif.append(char(c.blue()));
    }
    // A NETSCAPE2.0 application extension; the loop count that follows is 0 and is written by
    // putWord, and the zero byte after it ends the extension.
    gif.append("\x21\xff\x0bNETSCAPE2.0\x03\x01", 16); // loop for ever
    putWord(gif, 0);
    gif.append(char(0));
    for (const QImage& frame : frames) {
        // A graphic control extension for each frame: flags, the delay in hundredths of a second,
        // the transparent index 0, and a terminator.
        gif.append("\x21\xf9\x04", 3);
        gif.append(char(0x09)); // restore to background, transparent index given
        putWord(gif, delayCentiseconds);
        gif.append(char(0));
        gif.append(char(0));
        // The image descriptor covers the whole canvas from (0, 0) and has no local colour table,
        // so the global palette above applies.
        gif.append(char(0x2c));
        putWord(gif, 0);
        putWord(gif, 0);
        putWord(gif, w);
        putWord(gif, h);
        gif.append(char(0));
        QByteArray indices;
        indices.reserve(w * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int alpha = qAlpha(frame.pixel(x, y));
                // Only alpha is used, so the frame's colour does not matter. Alpha 0 maps to index
                // 0, alpha 1 to 2, alpha 45 to 46 and alpha 255 to 255.
                indices.append(char(alpha == 0 ? 0 : 1 + qRound(alpha * 254 / 255.0)));
            }
        // The LZW minimum code size of 8 matches the 256 entry palette and the call below.
        gif.append(char(8));
        const QByteArray data = lzwEncode(indices, 8);
        // The compressed data goes out in sub-blocks of at most 255 bytes, each preceded by its
        // length; the zero byte after the loop ends the frame's data.
        for (int pos = 0; pos < data.size(); pos += 255) {
            const int n = qMin(255, data.size() - pos);
            gif.append(char(n));
            gif.append(data.mid(pos, n));
        }
        gif.append(char(0));
    }
    // The GIF trailer byte ends the file.
    gif.append(char(0x3b));
    return gif;
}

// A pale ring with an accent arc that turns by 30 degrees a frame.
QImage spinnerFrame(int index) {
    QImage image(50, 50, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF ring(9, 9, 32, 32);
    // Only alpha carries meaning, because encodeGif ignores colour: the ring at alpha 45 becomes a
    // pale palette index, and the arc at full alpha becomes the accent.
    p.setPen(QPen(QColor(0, 0, 0, 45), 5));
    p.drawEllipse(ring);
    p.setPen(QPen(QColor(0, 0, 0, 255), 5, Qt::SolidLine, Qt::RoundCap));
    // Frame 0's arc starts at twelve o'clock. The negative span makes it run 100 degrees
    // clockwise, and each later frame starts 30 degrees further clockwise, so 12 frames make one
    // full turn.
    p.drawArc(ring, (90 - index * 30) * 16, -100 * 16);
    return image;
}

void busyAnimation() {
    QVector<QImage> frames;
    // Twelve frames at 8 hundredths of a second each make one turn every 0.96 seconds.
    for (int i = 0; i < 12; ++i)
        frames << spinnerFrame(i);
    const QByteArray gif = encodeGif(frames, 8);
    QFile file(outDir + "/load.gif");
    // The file is written directly, not through png(), and both a failed open and a short write
    // count as a failure.
    if (!file.open(QIODevice::WriteOnly) || file.write(gif) != gif.size()) {
        std::fprintf(stderr, "drawimages: cannot write load.gif\n");
        ++failures;
        return;
    }
    file.close();
    // Read it back: every frame must decode to the coverage it was drawn with.
    QImageReader reader(file.fileName());
    for (int i = 0; i < frames.size(); ++i) {
        const QImage back = reader.read();
        bool same = !back.isNull();
        for (int y = 0; same && y < 50; ++y)
            for (int x = 0; same && x < 50; ++x)
                same = (qAlpha(back.pixel(x, y)) == 0) == (qAlpha(frames[i].pixel(x, y)) == 0);
        if (!same) {
            std::fprintf(stderr, "drawimages: load.gif frame %d does not read back\n", i);
            ++failures;
            return;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    // The application object is created before any drawing, because the logo's text uses Qt's font
    // system.
    QGuiApplication app(argc, argv);
    // A wrong argument count or a missing folder exits with 2, before anything is written.
    if (argc != 2 || !QDir(argv[1]).exists()) {
        std::fprintf(stderr, "usage: drawimages OUTPUT-FOLDER\n");
        return 2;
    }
    // Every later writer builds its path from outDir, so it must be set before the calls below.
    // Those calls keep going after a failure and only add to the failures count.
    outDir = QString::fromLocal8Bit(argv[1]);
    backgrounds();
    pushButtons();
    titleButtons();
    tabsAndStrips();
    mainWindowFrame();
    stateIcons();
    arrowIcons();
    fileActionIcons();
    flagIcons();
    fileIcons();
    toolbarIcons();
    brandIcons();
    flags();
    busyAnimation();
    // The program exits with 1 if any image could not be written or load.gif did not read back.
    return failures == 0 ? 0 : 1;
}
