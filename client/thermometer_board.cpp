/*
 * Paints the gauge's board picture layer by layer and the mercury strip that fills the lower bore.
 * ThermometerBoardPicture paints onto a transparent image in the order wood, plate, tube, scales,
 * and each layer covers the earlier ones. DrawTube draws the stretched mercury strip below the -30
 * mark. BoardRow gives the row of each degree and is shared by the scale ticks and labels.
 */
#include "client/thermometer_board.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace ventolux {

namespace {

const QColor kMercury(200, 16, 16);
const QColor kInk(35, 25, 20);

void DrawWood(QPainter& p)
{
    // The gradient runs across the full board width, so the shading changes only from left to
    // right.
    QLinearGradient grain(0, 0, kBoardWidth, 0);
    grain.setColorAt(0.0, QColor(122, 72, 36));
    grain.setColorAt(0.5, QColor(160, 104, 58));
    grain.setColorAt(1.0, QColor(118, 68, 34));
    QPainterPath board;
    board.addRoundedRect(QRectF(0.5, 0.5, kBoardWidth - 1, kBoardHeight - 1), 14, 14);
    p.fillPath(board, grain);
    // Grain lines: gentle waves, darker and lighter.
    p.save();
    // The clip keeps the grain lines inside the rounded corners. The restore lifts it before the
    // outline is drawn.
    p.setClipPath(board);
    for (int i = 0; i < 18; ++i) {
        const double x0 = 6 + i * 12.7;
        QPainterPath line;
        line.moveTo(x0, 0);
        // There is a point every 12 rows. Two sine terms with a per-line period and phase make
        // each line wave differently.
        for (int y = 0; y <= kBoardHeight; y += 12)
            line.lineTo(x0 + 3.0 * std::sin(y / (37.0 + i * 3.1) + i) + 1.5 * std::sin(y / 9.0 + i * 0.7), y);
        // Every third line is dark and the others are light. Odd lines are 1.0 wide and even ones
        // 1.6.
        p.setPen(QPen(i % 3 == 0 ? QColor(96, 54, 24, 150) : QColor(184, 128, 76, 110), i % 2 ? 1.0 : 1.6));
        p.drawPath(line);
    }
    p.restore();
    p.setPen(QPen(QColor(80, 44, 20), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(board);
    // Screws in the four corners, beside the scale plate.
    for (const QPointF& at : {QPointF(17, 16), QPointF(kBoardWidth - 17, 16), QPointF(17, kBoardHeight - 16.0),
                               QPointF(kBoardWidth - 17, kBoardHeight - 16.0)}) {
        QRadialGradient head(at - QPointF(1.5, 1.5), 5);
        head.setColorAt(0, QColor(235, 232, 220));
        head.setColorAt(1, QColor(120, 116, 104));
        p.setPen(QPen(QColor(70, 60, 50), 0.8));
        p.setBrush(head);
        p.drawEllipse(at, 4.5, 4.5);
        // The slot runs from at + (-3, 1.2) to at + (3, -1.2), a slightly slanted screwdriver
        // slot.
        p.drawLine(at - QPointF(3, -1.2), at + QPointF(3, -1.2));
    }
}

void DrawPlate(QPainter& p)
{
    const QRectF plate(34, 2, 162, 698);
    QLinearGradient cream(plate.topLeft(), plate.topRight());
    cream.setColorAt(0.0, QColor(236, 228, 204));
    cream.setColorAt(0.5, QColor(250, 245, 230));
    cream.setColorAt(1.0, QColor(232, 224, 200));
    p.setPen(QPen(QColor(150, 130, 100), 1));
    p.setBrush(cream);
    // The top is moved down 14, so the plate spans rows 16 to 700.
    p.drawRoundedRect(plate.adjusted(0, 14, 0, 0), 10, 10);
}

void DrawScales(QPainter& p)
{
    // Antialiasing is off so each 1-pixel tick lands on one pixel row and is not smeared over two.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(kInk, 1));
    // leftEnd is 102 and rightStart is 126, so both scales sit just beside the 19-pixel bore.
    const int leftEnd = kBoreLeft - 3;                  // ticks of the left scale end here
    const int rightStart = kBoreLeft + kBoreWidth + 2;  // those of the right scale start here
    for (int t = -30; t <= 50; ++t) {
        // Rounded to whole rows: -29 gives 625.3, drawn on 625.
        const int y = int(std::lround(BoardRow(t)));
        // -25 % 10 is -5 and -25 % 5 is 0, so negative values get the same tick lengths as
        // positive ones.
        const int length = t % 10 == 0 ? 16 : t % 5 == 0 ? 11 : 6;
        p.drawLine(leftEnd - length, y, leftEnd, y);
        p.drawLine(rightStart, y, rightStart + length, y);
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    QFont font(QStringLiteral("Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(14);
    font.setBold(true);
    p.setFont(font);
    for (int t = -30; t <= 50; t += 10) {
        const double y = BoardRow(t);
        const QString text = QString::number(t);
        // The left box ends at x 82, 4 pixels before the longest tick at 86. The right box starts
        // at 146, 4 pixels after the tick end at 142.
        p.drawText(QRectF(36, y - 9, leftEnd - 16 - 40, 18), Qt::AlignRight | Qt::AlignVCenter, text);
        p.drawText(QRectF(rightStart + 20, y - 9, 46, 18), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    font.setPixelSize(13);
    p.setFont(font);
    const QString unit = QString::fromUtf8("°C");
    p.drawText(QRectF(40, 652, 56, 20), Qt::AlignCenter, unit);
    p.drawText(QRectF(rightStart + 10, 652, 56, 20), Qt::AlignCenter, unit);
}

void DrawTube(QPainter& p)
{
    // The glass is 3.5 pixels wider than the bore on each side: x 101.5, width 26.
    const double left = kBoreLeft - 3.5, width = kBoreWidth + 7.0;
    const QPointF bulb(kBoreLeft + kBoreWidth / 2.0, 676);
    const double radius = 21;
    // Glass: the tube with a rounded top, joined to the bulb.
    QPainterPath glass;
    // The corner radius is half the width, which gives the tube a semicircular top reaching down
    // to the bulb's centre.
    glass.addRoundedRect(QRectF(left, 4, width, bulb.y() - 4), width / 2, width / 2);
    glass.addEllipse(bulb, radius, radius);
    glass.setFillRule(Qt::WindingFill);
    // Winding fill plus simplified() merge the tube and the bulb into one outline, with no seam
    // where they overlap.
    glass = glass.simplified();
    QLinearGradient glassShade(left - 20, 0, left + width + 20, 0);
    glassShade.setColorAt(0.0, QColor(190, 205, 215));
    glassShade.setColorAt(0.45, QColor(248, 252, 255));
    glassShade.setColorAt(1.0, QColor(170, 186, 198));
    p.setPen(QPen(QColor(95, 110, 125), 1.2));
    p.setBrush(glassShade);
    p.drawPath(glass);
    // The bore: clear glass down to the -30 mark, mercury below it and in the bulb.
    p.setRenderHint(QPainter::Antialiasing, false);
    QLinearGradient bore(kBoreLeft, 0, kBoreLeft + kBoreWidth, 0);
    bore.setColorAt(0.0, QColor(214, 226, 234));
    bore.setColorAt(0.6, QColor(252, 254, 255));
    bore.setColorAt(1.0, QColor(206, 218, 228));
    // Clear bore from row 10 down to row 633, the -30 mark.
    p.fillRect(QRect(kBoreLeft, 10, kBoreWidth, 633 - 10), bore);
    // The 19 x 3 strip is stretched only vertically here, to 676 - 633 = 43 rows.
    p.drawImage(QRect(kBoreLeft, 633, kBoreWidth, int(bulb.y()) - 633), MercuryColumnPicture());
    p.setRenderHint(QPainter::Antialiasing, true);
    // The light spot is offset up and left of the bulb's centre.
    QRadialGradient drop(bulb - QPointF(6, 7), radius);
    drop.setColorAt(0.0, QColor(255, 170, 170));
    drop.setColorAt(0.35, kMercury);
    drop.setColorAt(1.0, QColor(110, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(drop);
    // Radius 17 leaves a 4-pixel ring of glass around the mercury.
    p.drawEllipse(bulb, radius - 4, radius - 4);
}

} // namespace

double BoardRow(double celsius)
{
    // -30 gives 633, 0 gives 633 - 231 = 402, and +50 gives 633 - 616 = 17.
    return 633 - (celsius + 30) * 7.7;
}

QImage MercuryColumnPicture()
{
    // All three rows are identical, so the strip keeps its look when stretched to any height.
    QImage strip(kBoreWidth, 3, QImage::Format_RGB32);
    for (int x = 0; x < kBoreWidth; ++x) {
        // Dark at the left edge, brightest about two thirds across, red again at the right.
        const double d = (x - 12.5) / 4.0;
        const double light = std::exp(-d * d);
        // Shade climbs from 0.55 at x 0 and reaches 1 at x 7.5, then stays clamped.
        const double shade = std::min(1.0, 0.55 + x * 0.06);
        const int red = int(std::lround(std::min(255.0, 200 * shade + 55 * light)));
        // At the peak, green and blue reach 16 + 160 = 176, giving a pale pink.
        const int green = int(std::lround(16 * shade + 160 * light));
        const int blue = int(std::lround(16 * shade + 160 * light));
        for (int y = 0; y < 3; ++y)
            strip.setPixel(x, y, qRgb(red, green, blue));
    }
    return strip;
}

QImage ThermometerBoardPicture()
{
    QImage board(kBoardWidth, kBoardHeight, QImage::Format_ARGB32_Premultiplied);
    // Transparent fill leaves the corners outside the rounded board see-through.
    board.fill(Qt::transparent);
    QPainter p(&board);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    DrawWood(p);
    DrawPlate(p);
    DrawTube(p);
    // The scales come last so their ticks and figures lie over the plate and the glass edges.
    DrawScales(p);
    return board;
}

} // namespace ventolux
