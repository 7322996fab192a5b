#pragma once

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include "client/aux_window.h"

#include "client/controls.h"
#include "station/station_data.h"

class QLabel;

namespace ventolux {

// Colour of the wind dot for a speed in 0.1 m/s: blue through cyan, green and yellow to red.
QColor WindSpeedColour(quint16 speed);

// The compass-rose picture: north on top, size x size pixels.
QPixmap CompassRosePicture(int size = 260);

// The wind rose window: a dot on a compass rose at the current wind direction, coloured by the
// speed, with the speed and the direction as text below.
class TWindrose : public TAuxWindow
{
    Q_OBJECT
public:
    // mainWindow: the window whose menu item "Windrose1" follows this window and on which the
    // window is centred at its first showing. data: the record whose wind direction is shown.
    TWindrose(QWidget* mainWindow, const station::StationData& data);

    QLabel* Image1;
    TShape* Shape1; // the wind dot
    QLabel* Label1;
    QLabel* Label2;

    void UpdateRose(quint16 speed);
    void FormResize();
    void FormShow() override;
    void FormClose() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceDot();
    void PlaceLabels();

    const station::StationData& data_;
    bool squaring_ = false;
    QSize handledSize_;
};

// The one instance, created hidden at program start.
extern TWindrose* Windrose;

} // namespace ventolux
