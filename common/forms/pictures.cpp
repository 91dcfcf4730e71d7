/*
 * Draws the programs' pictures in code, with QPainter on transparent pixmaps. The two link
 * pictures share drawPlug and differ only in colour and the red slash. ToolbarPicture and
 * ProgramIcon share drawWristband, scaled by the height they pass. The link and done pictures are
 * 66 pixels square, and the toolbar picture is twice its requested size.
 */
#include "common/forms/pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int Size = 66;  // drawn at twice the 33-pixel place, shown scaled

QPixmap blank(int w, int h) {
    QPixmap p(w, h);
    // A new QPixmap's contents are undefined, so it is filled transparent before anything is
    // drawn.
    p.fill(Qt::transparent);
    return p;
}

// A plug: two prongs and a cord, in the given colour.
void drawPlug(QPainter& g, const QColor& colour) {
    g.setPen(QPen(colour, 5, Qt::SolidLine, Qt::RoundCap));
    g.setBrush(colour);
    g.drawRoundedRect(QRectF(18, 22, 30, 22), 5, 5);
    g.drawLine(26, 8, 26, 22);
    g.drawLine(40, 8, 40, 22);
    g.drawLine(33, 44, 33, 60);
}

// A wristband pager, `h` high, from x = 6 to 6 + 1.5 h: a strap with a round face.
void drawWristband(QPainter& g, int h) {
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(40, 90, 170));
    // The strap is 0.24 h thick and centred on mid-height; h = 84 gives y 31.92 to 52.08 and a
    // width of 126.
    g.drawRoundedRect(QRectF(6, h * 0.38, h * 1.5, h * 0.24), 6, 6);
    g.setBrush(QColor(230, 240, 250));
    g.setPen(QPen(QColor(40, 90, 170), 4));
    // The face is a circle 0.76 h across, centred at (0.83 h, 0.5 h), the point both hands below
    // start from.
    g.drawEllipse(QRectF(h * 0.45, h * 0.12, h * 0.76, h * 0.76));
    g.setPen(QPen(QColor(40, 90, 170), 3));
    g.drawLine(QPointF(h * 0.83, h * 0.5), QPointF(h * 0.83, h * 0.28));
    g.drawLine(QPointF(h * 0.83, h * 0.5), QPointF(h * 0.98, h * 0.58));
}

}  // namespace

QPixmap OfflinePicture() {
    QPixmap p = blank(Size, Size);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    drawPlug(g, QColor(150, 150, 150));
    g.setPen(QPen(QColor(210, 30, 30), 6, Qt::SolidLine, Qt::RoundCap));
    // The slash runs corner to corner across the grey plug, 8 pixels in from each edge of the
    // 66-pixel square.
    g.drawLine(8, 8, 58, 58);
    return p;
}

QPixmap OnlinePicture() {
    QPixmap p = blank(Size, Size);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    drawPlug(g, QColor(20, 160, 60));
    return p;
}

QPixmap DonePicture() {
    QPixmap p = blank(Size, Size);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(20, 160, 60));
    g.drawEllipse(QRectF(3, 3, 60, 60));
    g.setPen(QPen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath tick;
    tick.moveTo(17, 34);
    tick.lineTo(29, 46);
    tick.lineTo(49, 22);
    // The brush is cleared so the tick path is only stroked, not filled as a closed shape.
    g.setBrush(Qt::NoBrush);
    g.drawPath(tick);
    return p;
}

QPixmap ToolbarPicture(int width, int height) {
    QPixmap p = blank(width * 2, height * 2);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const int h = height * 2;
    drawWristband(g, h);
    QFont f("Sans Serif");
    // setPixelSize takes an int, so the size is truncated: 84 * 0.36 = 30.24 gives 30.
    f.setPixelSize(h * 0.36);
    f.setBold(true);
    g.setFont(f);
    g.setPen(QColor(40, 90, 170));
    // The text starts at 1.6 h, just past the band's right end at 6 + 1.5 h. For 168 x 42 the
    // drawn h is 84, so text starts at 134.4 of 336.
    g.drawText(QRectF(h * 1.6, 0, width * 2 - h * 1.6, h), Qt::AlignVCenter | Qt::AlignLeft, "Corvale");
    return p;
}

QIcon ProgramIcon() {
    // The toolbar's wristband, 1.5 times as wide as high, centred in a square.
    constexpr int Side = 128;
    QPixmap p = blank(Side, Side);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // 128 / 1.5 truncates to 85. The band is then 127.5 wide from x = 6, so translating by -6 puts
    // it at 0, and shifting down (128 - 85) / 2 = 21.5 centres it.
    const int h = Side / 1.5;
    g.translate(-6, (Side - h) / 2.0);
    drawWristband(g, h);
    // The painter is ended before the pixmap is copied into the icon, so drawing has finished.
    g.end();
    return QIcon(p);
}
