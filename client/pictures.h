#pragma once

#include <QObject>
#include <QPixmap>
#include <QVector>

class QPainter;

namespace ventolux {

// A list of pictures of one size, drawn with a transparent background; empty slots draw nothing.
class TImageList : public QObject {
    Q_OBJECT
public:
    TImageList(const QString& name, int width, int height, QObject* parent = nullptr);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Count() const { return int(images_.size()); }
    void Add(const QImage& image);
    // The picture of a slot; a null pixmap outside the list.
    QPixmap Picture(int index) const;
    QImage Image(int index) const;
    // Draws slot `index` with its top left corner at (x, y); nothing for an index outside the list.
    void Draw(QPainter& painter, int x, int y, int index) const;

private:
    int width_;
    int height_;
    QVector<QImage> images_;
};

// Barometer trend, 32 x 24: 1 arrow rising to the right, 2 horizontal double arrow,
// 4 arrow falling to the right; 0 and 3 empty.
void FillPicTrend(TImageList& list);
// Forecast, 55 x 44: 1 sun, 2 dark clouds, 4 sun half behind a cloud, 8 cloud with rain drops;
// 0, 3, 5, 6 and 7 empty.
void FillPicVorhersage(TImageList& list);
// One 16 x 16 dot.
void FillDot(TImageList& list, const QColor& color);

} // namespace ventolux
