/*
 * Builds sets of small same-sized pictures in memory. TImageList keeps images in the order they
 * were added and hands them out by slot index. Each Fill function paints onto fresh transparent
 * images and appends them, so a slot's index is its place in the fill loop. Slots left unpainted
 * still take an index, which keeps the later slots aligned.
 */
#include "client/pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace ventolux {

TImageList::TImageList(const QString& name, int width, int height, QObject* parent)
    : QObject(parent), width_(width), height_(height)
{
    setObjectName(name);
}

void TImageList::Add(const QImage& image)
{
    images_.push_back(image);
}

QImage TImageList::Image(int index) const
{
    // Any index outside 0..Count()-1, including every index on an empty list, gives a null image.
    if (index < 0 || index >= Count())
        return {};
    return images_[index];
}

QPixmap TImageList::Picture(int index) const
{
    if (index < 0 || index >= Count())
        return {};
    // The conversion runs on every call, because the list stores only QImage.
    return QPixmap::fromImage(images_[index]);
}

void TImageList::Draw(QPainter& painter, int x, int y, int index) const
{
    if (index < 0 || index >= Count())
        return;
    painter.drawImage(x, y, images_[index]);
}

namespace {

QImage Blank(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // The transparent fill makes an empty slot draw nothing and lets antialiased edges blend with
    // what lies beneath.
    image.fill(Qt::transparent);
    return image;
}

// An arrow from `from` to `to` with a filled head at `to`.
void Arrow(QPainter& p, QPointF from, QPointF to, double head)
{
    const QLineF line(from, to);
    // The shaft stops at base, head pixels back from the tip, and side is perpendicular with
    // half-width 0.6 × head. Example: from (0,0) to (10,0) with head 8 gives a = 0, base (2,0) and
    // side (0,-4.8), so the triangle is (10,0), (2,-4.8), (2,4.8).
    const double a = std::atan2(to.y() - from.y(), to.x() - from.x());
    const QPointF base = to - QPointF(std::cos(a) * head, std::sin(a) * head);
    p.drawLine(QLineF(from, base));
    const QPointF side(std::sin(a) * head * 0.6, -std::cos(a) * head * 0.6);
    p.drawPolygon(QPolygonF({to, base + side, base - side}));
}

void Sun(QPainter& p, QPointF c, double r)
{
    p.setPen(QPen(QColor(255, 170, 0), 2));
    // Eight rays, 45 degrees apart, run from 1.3r to 1.75r, leaving a gap around the disc; r = 11
    // gives rays from 14.3 to 19.25 px out.
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        p.drawLine(QPointF(c.x() + std::cos(a) * r * 1.3, c.y() + std::sin(a) * r * 1.3),
                   QPointF(c.x() + std::cos(a) * r * 1.75, c.y() + std::sin(a) * r * 1.75));
    }
    p.setPen(QPen(QColor(230, 140, 0), 1));
    p.setBrush(QColor(255, 220, 0));
    p.drawEllipse(c, r, r);
}

void Cloud(QPainter& p, QRectF box, const QColor& fill, const QColor& edge)
{
    QPainterPath path;
    const double w = box.width(), h = box.height();
    // Three overlapping ellipses make the puffs and a rectangle flattens the base. Winding fill
    // plus simplified() merges them into one outline, so the edge pen traces only the outside.
    path.addEllipse(QRectF(box.left(), box.top() + h * 0.35, w * 0.45, h * 0.65));
    path.addEllipse(QRectF(box.left() + w * 0.2, box.top(), w * 0.5, h * 0.8));
    path.addEllipse(QRectF(box.left() + w * 0.5, box.top() + h * 0.25, w * 0.5, h * 0.75));
    path.addRect(QRectF(box.left() + w * 0.2, box.top() + h * 0.6, w * 0.6, h * 0.4));
    path.setFillRule(Qt::WindingFill);
    p.setPen(QPen(edge, 1));
    p.setBrush(fill);
    p.drawPath(path.simplified());
}

} // namespace

void FillPicTrend(TImageList& list)
{
    const int w = list.Width(), h = list.Height();
    const QColor ink(0, 0, 128);
    for (int slot = 0; slot < 5; ++slot) {
        QImage image = Blank(w, h);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(ink, 2.5, Qt::SolidLine, Qt::RoundCap));
        // Arrow fills its head with the current brush, so the brush must match the pen.
        p.setBrush(ink);
        if (slot == 1)
            Arrow(p, QPointF(3, h - 4), QPointF(w - 3, 3), 8);
        else if (slot == 2) {
            // Two arrows from the centre in opposite directions form the double arrow.
            Arrow(p, QPointF(w / 2.0, h / 2.0), QPointF(w - 2, h / 2.0), 8);
            Arrow(p, QPointF(w / 2.0, h / 2.0), QPointF(2, h / 2.0), 8);
        } else if (slot == 4)
            Arrow(p, QPointF(3, 3), QPointF(w - 3, h - 4), 8);
        // Painting must end before the image is handed to the list.
        p.end();
        list.Add(image);
    }
}

void FillPicVorhersage(TImageList& list)
{
    const int w = list.Width(), h = list.Height();
    for (int slot = 0; slot < 9; ++slot) {
        QImage image = Blank(w, h);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        switch (slot) {
        case 1:
            Sun(p, QPointF(w / 2.0, h / 2.0), 11);
            break;
        case 2:
            Cloud(p, QRectF(2, 3, w * 0.62, h * 0.5), QColor(110, 110, 120), QColor(60, 60, 70));
            // The cloud drawn second is darker and overlaps the first, so it sits in front.
            Cloud(p, QRectF(w * 0.3, h * 0.35, w * 0.66, h * 0.55), QColor(80, 80, 90), QColor(40, 40, 50));
            break;
        case 4:
            Sun(p, QPointF(w * 0.38, h * 0.38), 10);
            // The cloud is drawn after the sun, so it covers the sun's lower right.
            Cloud(p, QRectF(w * 0.22, h * 0.42, w * 0.74, h * 0.52), QColor(235, 235, 240), QColor(120, 120, 130));
            break;
        case 8: {
            Cloud(p, QRectF(4, 2, w - 8, h * 0.55), QColor(150, 150, 160), QColor(80, 80, 90));
            p.setPen(QPen(QColor(0, 90, 230), 2, Qt::SolidLine, Qt::RoundCap));
            for (int i = 0; i < 5; ++i) {
                // Five drops are spread evenly from x = 10 to w − 10, and odd ones sit 5 px lower;
                // for w = 55 they fall at 10, 18.75, 27.5, 36.25 and 45.
                const double x = 10 + i * (w - 20) / 4.0;
                const double y = h * 0.64 + (i % 2) * 5;
                p.drawLine(QPointF(x, y), QPointF(x - 3, y + 8));
            }
            break;
        }
        default:
            break;
        }
        p.end();
        list.Add(image);
    }
}

void FillDot(TImageList& list, const QColor& color)
{
    QImage image = Blank(list.Width(), list.Height());
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color.darker(160), 1));
    p.setBrush(color);
    // The diameter is the shorter side minus 4, centred; a 16 × 16 list gives d = 12 at (2,2).
    const double d = std::min(list.Width(), list.Height()) - 4;
    p.drawEllipse(QRectF((list.Width() - d) / 2, (list.Height() - d) / 2, d, d));
    p.end();
    // Each call adds one slot, so repeated calls build dots indexed by call order.
    list.Add(image);
}

} // namespace ventolux
