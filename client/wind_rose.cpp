/*
 * Shows the wind rose: a painted compass as background, a speed-coloured dot at the gust direction
 * and two labels for speed and direction. The constructor builds the widgets and calls FormResize.
 * FormResize keeps the window square, stretches the picture and calls UpdateRose, which sets the
 * texts, places the labels, then sizes, places and colours the dot. resizeEvent reruns FormResize
 * for sizes not yet handled. The direction comes from a referenced StationData record, which must
 * outlive the window.
 */
#include "client/wind_rose.h"

#include "client/aux_window.h"
#include "platform/locale.h"
#include "platform/rounding.h"
#include "station/station_data.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QShowEvent>
#include <QtMath>

#include <cmath>
#include <numbers>

namespace ventolux {

TWindrose* Windrose = nullptr;

QColor WindSpeedColour(quint16 speed)
{
    const int s = speed;
    // Each band spans 140 tenths, that is 14 m/s. The scaled lambda gives that band's 0..255
    // share.
    auto scaled = [](int numerator) { return int(platform::Round(numerator / 140.0)); };
    int red = 0, green = 0, blue = 0;
    // s = 35 gives green 255 * 35 / 140 = 63.75, rounded to 64, over full blue.
    if (s <= 140) { // calm continues the first band: pure blue
        green = scaled(255 * s);
        blue = 255;
    } else if (s <= 280) {
        green = 255;
        blue = scaled(255 * (280 - s));
    } else if (s <= 420) {
        // s = 315 gives red 64 over full green.
        red = scaled(255 * (s - 280));
        green = 255;
    } else if (s <= 560) {
        red = 255;
        green = scaled(255 * (560 - s));
    } else { // above 56 m/s stays red
        red = 255;
    }
    return QColor(red, green, blue);
}

QPixmap CompassRosePicture(int size)
{
    QPixmap picture(size, size);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Drawing uses 260-unit coordinates with the origin at the centre. Size 130 gives unit 0.5.
    const double unit = size / 260.0; // drawn for 260 pixels, scaled to the size asked for
    p.translate(size / 2.0, size / 2.0);
    p.scale(unit, unit);

    // Rings; the one of radius 90 is the dot's track.
    for (int r : {30, 60, 90, 120}) {
        p.setPen(QPen(r == 90 ? QColor(110, 110, 110) : QColor(185, 185, 185), r == 90 ? 1.4 : 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(0, 0), r, r);
    }
    // Spokes of the sixteen points, the eight main ones darker.
    for (int i = 0; i < 16; ++i) {
        // Y grows downwards, so -90 puts i = 0 on top (N), and i = 4 points right (O).
        const double a = qDegreesToRadians(i * 22.5 - 90.0);
        const bool main = i % 2 == 0;
        p.setPen(QPen(main ? QColor(150, 150, 150) : QColor(215, 215, 215), 1.0, main ? Qt::SolidLine : Qt::DotLine));
        p.drawLine(QPointF(0, 0), QPointF(std::cos(a) * 120, std::sin(a) * 120));
    }
    // Star of the four cardinal points.
    QPainterPath star;
    for (int i = 0; i < 8; ++i) {
        const double a = qDegreesToRadians(i * 45.0 - 90.0);
        // Alternating radii 26 and 7 give long tips at the four cardinal points and short notches
        // between them.
        const double r = i % 2 == 0 ? 26.0 : 7.0;
        const QPointF pt(std::cos(a) * r, std::sin(a) * r);
        if (i == 0)
            star.moveTo(pt);
        else
            star.lineTo(pt);
    }
    star.closeSubpath();
    p.setPen(QPen(QColor(60, 60, 60), 1.0));
    p.setBrush(QColor(225, 225, 235));
    p.drawPath(star);

    // Degree marks every 45 degrees on the dot's track.
    QFont small("Sans");
    small.setPixelSize(9);
    p.setFont(small);
    static const char* const degrees[] = {"0/360", "45", "90", "135", "180", "225", "270", "315"};
    for (int i = 0; i < 8; ++i) {
        const double a = qDegreesToRadians(i * 45.0 - 90.0);
        const QPointF dir(std::cos(a), std::sin(a));
        p.setPen(QPen(Qt::black, 1.5));
        // The marks run from 85 to 95, across the ring of radius 90. Their figures sit inside, at
        // 72.
        p.drawLine(dir * 85, dir * 95);
        const QPointF at = dir * 72;
        p.setPen(QColor(70, 70, 70));
        p.drawText(QRectF(at.x() - 20, at.y() - 7, 40, 14), Qt::AlignCenter, degrees[i]);
    }

    // The German names of the sixteen points outside the rings.
    static const char* const points[] = {"N", "NNO", "NO", "ONO", "O", "OSO", "SO", "SSO",
                                         "S", "SSW", "SW", "WSW", "W", "WNW", "NW", "NNW"};
    for (int i = 0; i < 16; ++i) {
        const double a = qDegreesToRadians(i * 22.5 - 90.0);
        QFont f("Sans");
        f.setPixelSize(i % 4 == 0 ? 15 : i % 2 == 0 ? 11 : 8);
        f.setBold(i % 4 == 0);
        p.setFont(f);
        p.setPen(i % 4 == 0 ? QColor(170, 0, 0) : QColor(30, 30, 30));
        // Larger fonts sit further in, so all sixteen names end near the ring of radius 120.
        const double r = i % 4 == 0 ? 117.0 : i % 2 == 0 ? 121.0 : 124.0;
        const QPointF at(std::cos(a) * r, std::sin(a) * r);
        QRectF box(at.x() - 16, at.y() - 8, 32, 16);
        // A white patch behind the letters hides the outer ring and the spokes beneath them.
        p.fillRect(box.adjusted(8, 2, -8, -2), Qt::white);
        p.drawText(box, Qt::AlignCenter, points[i]);
    }
    return picture;
}

TWindrose::TWindrose(QWidget* mainWindow, const station::StationData& data)
    : TAuxWindow(mainWindow, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint)
    , data_(data)
{
    setObjectName("Windrose");
    setWindowTitle("Windrose");
    setFont(SmallWindowFont());

    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    // Scaled contents let the 260-pixel picture follow any geometry that FormResize sets.
    Image1->setScaledContents(true);
    Image1->setPixmap(CompassRosePicture(260));
    // Lowered so the dot and the labels lie above the picture.
    Image1->lower();

    Shape1 = new TShape("Shape1", this);
    Shape1->SetBrushColor(Qt::red);
    Shape1->setGeometry(0, 0, 17, 17);

    auto makeLabel = [this](const char* name) {
        auto* label = new QLabel(this);
        label->setObjectName(name);
        label->setAutoFillBackground(true);
        QPalette pal = label->palette();
        pal.setColor(QPalette::Window, Qt::white);
        pal.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(pal);
        label->setText(name);
        label->adjustSize();
        return label;
    };
    Label1 = makeLabel("Label1");
    Label2 = makeLabel("Label2");

    // 260 x 253 is not square, so the FormResize that follows sets 260 x 260.
    setFixedSize(260, 253);
    FormResize();
}

void TWindrose::UpdateRose(quint16 speed)
{
    const int d = data_.Wind.GustDir;
    // The direction is always read from the record, whatever speed is passed in.
    Label2->setText(QString::number(d) + QString::fromUtf8("°"));
    // The speed is in tenths of m/s: 123 shows 12.3.
    Label1->setText(platform::FloatToStr(speed / 10.0) + " m/s");
    PlaceLabels();
    // The dot is a fifteenth of the frame size, decorations included. A 270-pixel frame gives 18.
    Shape1->resize(frameGeometry().width() / 15, frameGeometry().height() / 15);
    // PlaceDot runs after the resize because it centres the dot by its new size.
    PlaceDot();
    Shape1->SetBrushColor(WindSpeedColour(speed));
}

void TWindrose::PlaceDot()
{
    const int clientWidth = width();
    // At width 260, r is 130 - 40 = 90, the ring drawn as the dot's track.
    const int r = clientWidth / 2 - int(platform::Round(clientWidth / 6.5));
    const int cx = clientWidth / 2;
    const int cy = height() / 2;
    // Adding 270 moves 0 degrees to the top: cos 270 = 0, sin 270 = -1. 90 degrees gives 360, to
    // the right.
    const double theta = (int(data_.Wind.GustDir) + 270) * std::numbers::pi / 180.0;
    const int x = int(platform::Round(std::cos(theta) * r + cx));
    const int y = int(platform::Round(std::sin(theta) * r + cy));
    Shape1->move(x - Shape1->width() / 2, y - Shape1->height() / 2);
}

void TWindrose::PlaceLabels()
{
    // Label1 keeps to the lower left corner, Label2 to the lower right one.
    constexpr int margin = 4;
    Label1->adjustSize();
    Label2->adjustSize();
    Label1->move(margin, height() - margin - Label1->height());
    Label2->move(width() - margin - Label2->width(), height() - margin - Label2->height());
    // Raised so the labels stay above the dot.
    Label1->raise();
    Label2->raise();
}

void TWindrose::FormResize()
{
    // The width wins. squaring_ makes resizeEvent ignore the resize this causes, which prevents a
    // nested FormResize.
    if (height() != width()) {
        // The border is fixed: only the program changes the size.
        squaring_ = true;
        setFixedSize(width(), width());
        squaring_ = false;
    }
    // handledSize_ lets resizeEvent skip later events for a size already handled here.
    handledSize_ = size();
    Image1->setGeometry(rect());
    UpdateRose(data_.Wind.GustSpeed);
}

void TWindrose::FormShow()
{
    // Showing only re-places the dot. The texts and colour keep their last values.
    PlaceDot();
}

void TWindrose::FormClose()
{
    UncheckMenuItem("Windrose1");
}

void TWindrose::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The picture follows every resize, including those made while squaring.
    Image1->setGeometry(rect());
    // The first showing delivers the size the window already took.
    if (!squaring_ && size() != handledSize_)
        FormResize();
}

} // namespace ventolux
