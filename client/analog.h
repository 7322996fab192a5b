#pragma once

#include "client/aux_window.h"

#include <QtGlobal>

class QAction;
class QLabel;
class QMenu;

namespace platform {
class TTimer;
}
namespace station {
struct StationData;
}

namespace ventolux {

class TWindrose;

// The quantity the gauge shows, 1 to 5: indoor and outdoor temperature, indoor and outdoor
// dew point, wind chill. Only the gauge's handlers write it.
extern quint8 GaugeQuantity;

// Caption of window and menu item, and name of the gauge's menu item, of a quantity 1 to 5.
QString GaugeCaption(quint8 quantity);
QString GaugeItemName(quint8 quantity);
// The quantity opened from a main-window value box of that name; 0 for any other name.
quint8 GaugeQuantityOfBox(const QString& boxName);
// The value of a quantity in degC.
double GaugeValue(const station::StationData& data, quint8 quantity);

// Place of the mercury column in the client area: for a picture height H below a caption bar
// of panelHeight, its top row and its height; the foot stays on the -30 degC mark, and a value
// below the scale gives an empty column there.
struct GaugeColumn {
    int top;
    int height;
};
GaugeColumn GaugeColumnFor(int H, int panelHeight, double celsius);
// Left edge and width of the column for a client width, over the picture's tube.
int GaugeBarLeft(int clientWidth);
int GaugeBarWidth(int clientWidth);

// The thermometer gauge: one quantity as the mercury column of a drawn thermometer, redrawn
// once a second while shown.
class Tanalog : public TAuxWindow {
    Q_OBJECT
public:
    Tanalog(QWidget* mainWindow, const station::StationData& data);

    QLabel* Panel1; // caption bar, 17 pixels
    QLabel* Image1; // the board, stretched below the caption bar
    QLabel* balken; // the column, stretched to its bounds
    platform::TTimer* Timer1;
    QMenu* PopupMenu1;
    QAction *Innentemperatur1, *Aussentemperatur1, *Innentaupunkt1, *Aussentaupunkt1, *Windchill1;

    void FormCreate();
    void FormShow() override;
    void FormHide();
    void FormResize();
    void Timer1Timer();
    void Panel1Click();
    // The click of a quantity's menu item: quantity, caption, column.
    void SelectQuantity(quint8 quantity);
    // The menu item of a quantity 1 to 5.
    QAction* QuantityItem(quint8 quantity) const;

    // Sets the client width; a change runs FormResize as the size change it is.
    void SetClientWidth(int width);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AlignControls();

    const station::StationData& data_;
    QSize handledSize_;
};

// The one instance, created hidden at program start.
extern Tanalog* analog;

// "Quecksilber" (F4): toggles the gauge, then sets the mark to its visibility.
void Quecksilber1Click(QAction& Quecksilber1, Tanalog& gauge);
// "graphische Anzeige..." for the popup's component: the temperature boxes open the gauge on
// their quantity, the wind box opens the rose and marks "Windrose"; anything else does nothing.
void qsthermoClick(const QObject* popupComponent, Tanalog& gauge, TWindrose* rose, QAction* Windrose1);

} // namespace ventolux
