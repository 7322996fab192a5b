/*
 * Shows one of five temperature-like quantities as a mercury column over a stretched thermometer
 * picture, below a 17-pixel caption bar. A one-second timer runs only while the window is shown;
 * it reads the shared station data through GaugeValue and places the column with GaugeColumnFor.
 * The popup menu on the picture or on the caption bar changes the global GaugeQuantity. The width
 * is always derived from the height, and handledSize_ makes sure each new size runs FormResize
 * once, whether its resize event arrives at once or later at showing. Free functions let the main
 * window open the gauge or the wind rose from a value box.
 */
#include "client/analog.h"

#include "client/thermometer_board.h"
#include "client/wind_rose.h"
#include "platform/error_guard.h"
#include "platform/rounding.h"
#include "platform/timer.h"
#include "platform/window_size.h"
#include "station/station_data.h"

#include <QAction>
#include <QCursor>
#include <QHideEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>

#include <algorithm>

namespace ventolux {

// Global, so Timer1Timer and the menu handlers read the same selection; the value minus one
// indexes kQuantities.
quint8 GaugeQuantity = 2;
Tanalog* analog = nullptr;

namespace {

// A quantity's window caption, its popup item's object name, and the main-window group box that
// opens the gauge on it; its position in the array plus one is the quantity number.
struct Quantity {
    const char* caption;
    const char* item;
    const char* box;
};

const Quantity kQuantities[] = {
    {"Innentemperatur", "Innentemperatur1", "GroupBox4"},
    {"Aussentemperatur", "Aussentemperatur1", "GroupBox5"},
    {"Innentaupunkt", "Innentaupunkt1", "GroupBox7"},
    {"Aussentaupunkt", "Aussentaupunkt1", "GroupBox8"},
    {"Windchill", "Windchill1", "GroupBox11"},
};

constexpr int kPanelHeight = 17;
// The least picture height the user can size the window to: the resize rule then still gives
// 30 pixels of width, where 0 would take the window off the screen.
constexpr int kLeastPictureHeight = 72;
constexpr double kRowsPerDegreeDivisor = 7200.0 / 77.0; // picture height per pixel of a degree
constexpr double kFootRatio = 211.0 / 240.0;            // -30 degC mark below the picture's top
constexpr double kWidthPerBar = 230.0 / 19.0;
constexpr double kWidthPerLeft = 46.0 / 21.0;

// Any number outside 1 to 5 gives nullptr, which the callers below turn into an empty string.
const Quantity* QuantityAt(quint8 quantity)
{
    return quantity >= 1 && quantity <= 5 ? &kQuantities[quantity - 1] : nullptr;
}

} // namespace

QString GaugeCaption(quint8 quantity)
{
    const Quantity* q = QuantityAt(quantity);
    return q ? QString::fromLatin1(q->caption) : QString();
}

QString GaugeItemName(quint8 quantity)
{
    const Quantity* q = QuantityAt(quantity);
    return q ? QString::fromLatin1(q->item) : QString();
}

// Matches against each box name in turn; 0 means the box is not a temperature box, and
// qsthermoClick then tries the wind box instead.
quint8 GaugeQuantityOfBox(const QString& boxName)
{
    for (quint8 k = 1; k <= 5; ++k)
        if (boxName == QLatin1String(kQuantities[k - 1].box))
            return k;
    return 0;
}

// The two temperatures are divided by ten and the other three are used as they are; an unknown
// quantity reads as 0 degC.
double GaugeValue(const station::StationData& data, quint8 quantity)
{
    switch (quantity) {
    case 1: return data.TempIn.Current / 10.0;
    case 2: return data.TempOut.Current / 10.0;
    case 3: return data.DewIn.Current;
    case 4: return data.DewOut.Current;
    case 5: return data.Chill.Current;
    default: return 0;
    }
}

// Example: H = 720 gives a = 7.7 pixels per degree and a -30 degC mark at 720 * 211/240 = 633. At
// 20 degC, c = round(231 + 154) = 385, and with a 17-pixel panel the top is 633 - 385 + 17 = 265.
// At -40 degC, c would be negative and is clamped to 0.
GaugeColumn GaugeColumnFor(int H, int panelHeight, double celsius)
{
    const double a = H / kRowsPerDegreeDivisor;
    // Below the scale the column is empty and stands on the -30 degC mark.
    const int c = int(std::max<qint64>(0, platform::Round(30 * a + a * celsius)));
    GaugeColumn column;
    // The panel height is added because the rows count from the top of the client area, which lies
    // above the picture.
    column.top = int(platform::Round(H * kFootRatio - c + panelHeight));
    column.height = c;
    return column;
}

int GaugeBarLeft(int clientWidth)
{
    // Example: a client width of 230 gives a left edge of round(230 * 21/46) = 105.
    return int(platform::Round(clientWidth / kWidthPerLeft));
}

// Example: a client width of 230 gives a bar width of 19.
int GaugeBarWidth(int clientWidth)
{
    return int(platform::Round(clientWidth / kWidthPerBar));
}

Tanalog::Tanalog(QWidget* mainWindow, const station::StationData& data)
    : TAuxWindow(mainWindow, Qt::Tool)
    , data_(data)
{
    setObjectName(QStringLiteral("analog"));
    setWindowTitle(QStringLiteral("Innentemperatur"));
    setFont(SmallWindowFont());

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->setPixmap(QPixmap::fromImage(ThermometerBoardPicture()));
    Image1->setContextMenuPolicy(Qt::CustomContextMenu);

    balken = new QLabel(this);
    balken->setObjectName(QStringLiteral("balken"));
    balken->setScaledContents(true);
    balken->setPixmap(QPixmap::fromImage(MercuryColumnPicture()));
    // Clicks pass through the column to Image1, so the context menu also opens over the mercury.
    balken->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The height stays 0 until the first Timer1Timer places the column.
    balken->setGeometry(GaugeBarLeft(kBoardWidth), 0, GaugeBarWidth(kBoardWidth), 0);

    Panel1 = new QLabel(QStringLiteral("Innentemperatur"), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Panel1->setAutoFillBackground(true); // opaque over a column that runs past the picture
    // The filter turns a left-button release on the caption bar into Panel1Click.
    Panel1->installEventFilter(this);

    Timer1 = new platform::TTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->SetInterval(1000);
    Timer1->SetEnabled(false);
    connect(Timer1, &platform::TTimer::Timer, this, platform::Unattended([this] { Timer1Timer(); }));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Pointers to the five member fields, in quantity order, so the loop can fill each QAction
    // member by index k - 1.
    QAction** items[] = {&Innentemperatur1, &Aussentemperatur1, &Innentaupunkt1, &Aussentaupunkt1, &Windchill1};
    for (quint8 k = 1; k <= 5; ++k) {
        QAction* item = PopupMenu1->addAction(GaugeCaption(k));
        item->setObjectName(GaugeItemName(k));
        connect(item, &QAction::triggered, this, platform::Guarded([this, k] { SelectQuantity(k); }));
        *items[k - 1] = item;
    }
    connect(Image1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(Image1->mapToGlobal(at)); });

    // A picture 72 pixels high still gives round(72 / 2.4) = 30 pixels of width under the rule in
    // FormResize.
    setMinimumHeight(kPanelHeight + kLeastPictureHeight);
    // 627 is the outer height, frame included; the width follows from the height at showing.
    resize(235, 627);
    platform::SetOuterHeight(this, 627);
    AlignControls();
    // FormCreate runs last because it writes to Panel1, which must exist by then.
    FormCreate();
}

void Tanalog::FormCreate()
{
    // Outdoor temperature, named as such in the caption from the first showing.
    GaugeQuantity = 2;
    setWindowTitle(GaugeCaption(GaugeQuantity));
    Panel1->setText(windowTitle());
}

QAction* Tanalog::QuantityItem(quint8 quantity) const
{
    switch (quantity) {
    case 1: return Innentemperatur1;
    case 2: return Aussentemperatur1;
    case 3: return Innentaupunkt1;
    case 4: return Aussentaupunkt1;
    case 5: return Windchill1;
    default: return nullptr;
    }
}

void Tanalog::SelectQuantity(quint8 quantity)
{
    GaugeQuantity = quantity;
    setWindowTitle(GaugeCaption(quantity));
    // Redraws at once instead of waiting up to a second for the timer.
    Timer1Timer();
}

void Tanalog::Timer1Timer()
{
    // The picture height: the client height less the caption bar.
    const int H = height() - Panel1->height();
    const GaugeColumn column = GaugeColumnFor(H, Panel1->height(), GaugeValue(data_, GaugeQuantity));
    balken->setGeometry(balken->x(), column.top, balken->width(), column.height);
    Panel1->setText(windowTitle());
}

void Tanalog::FormShow()
{
    Timer1->SetEnabled(true);
    Timer1Timer();
    balken->setGeometry(GaugeBarLeft(width()), balken->y(), GaugeBarWidth(width()), balken->height());
    // A change of width here runs FormResize, whose rule based on the picture height then settles
    // the final width.
    SetClientWidth(int(platform::Round(height() / 2.25)));
    // Places the column again for the size that the width change produced.
    Timer1Timer();
}

void Tanalog::FormHide()
{
    // Stops the timer, so the column is not recomputed while the window is hidden.
    Timer1->SetEnabled(false);
}

void Tanalog::FormResize()
{
    // Example: a height of 497 with a 17-pixel panel gives a width of round(480 / 2.4) = 200. The
    // new size then runs FormResize once more, where the width already fits, so SetClientWidth
    // returns and the recursion ends.
    handledSize_ = size();
    SetClientWidth(int(platform::Round((height() - Panel1->height()) / 2.4)));
    balken->setGeometry(GaugeBarLeft(width()), balken->y(), GaugeBarWidth(width()), balken->height());
    Timer1Timer();
}

void Tanalog::SetClientWidth(int width)
{
    // This early return is what ends the chain of FormResize, resize and resizeEvent.
    if (width == this->width())
        return;
    resize(width, height());
    AlignControls();
    // A shown window has had its resize event already; a hidden one gets it only at showing.
    if (size() != handledSize_)
        FormResize();
}

void Tanalog::Panel1Click()
{
    PopupMenu1->popup(QCursor::pos());
}

void Tanalog::AlignControls()
{
    Panel1->setGeometry(0, 0, width(), kPanelHeight);
    Image1->setGeometry(0, kPanelHeight, width(), height() - kPanelHeight);
    // Over the picture, under the caption bar, also where it runs past the picture's top.
    balken->stackUnder(Panel1);
}

void Tanalog::resizeEvent(QResizeEvent* event)
{
    TAuxWindow::resizeEvent(event);
    AlignControls();
    // Skips a size that FormResize has already handled itself.
    if (size() != handledSize_)
        platform::Guard([this] { FormResize(); });
}

void Tanalog::hideEvent(QHideEvent* event)
{
    TAuxWindow::hideEvent(event);
    // A hide that comes from the window system is spontaneous and leaves the timer running.
    if (!event->spontaneous())
        platform::Guard([this] { FormHide(); });
}

bool Tanalog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Panel1 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        platform::Guard([this] { Panel1Click(); });
        // Consuming the release keeps the label from handling the click itself.
        return true;
    }
    return TAuxWindow::eventFilter(watched, event);
}

void Quecksilber1Click(QAction& Quecksilber1, Tanalog& gauge)
{
    // The mark is set after the toggle, so it always matches the window's actual visibility.
    gauge.setVisible(!gauge.isVisible());
    Quecksilber1.setChecked(gauge.isVisible());
}

void qsthermoClick(const QObject* popupComponent, Tanalog& gauge, TWindrose* rose, QAction* Windrose1)
{
    if (!popupComponent)
        return;
    const QString name = popupComponent->objectName();
    if (const quint8 quantity = GaugeQuantityOfBox(name)) {
        // Triggering the item runs SelectQuantity through its connection, so the title and the
        // column follow just as for a menu click.
        gauge.QuantityItem(quantity)->trigger();
        gauge.show();
        gauge.raise();
        return;
    }
    // The wind box opens the rose only when one exists; the menu mark is set only when that item
    // exists.
    if (name == QLatin1String("GroupBox10") && rose) {
        rose->show();
        rose->raise();
        if (Windrose1)
            Windrose1->setChecked(true);
    }
}

} // namespace ventolux
