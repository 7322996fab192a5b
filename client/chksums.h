#pragma once

#include <QPointer>
#include <QWidget>

#include "client/aux_window.h"

namespace ventolux {

class TStringGrid;

// The checksum grid: one row per group kind with the result of its latest group.
class Tchksums : public TAuxWindow
{
    Q_OBJECT
public:
    // mainWindow: the window it is centred on and whose item "ShowAllWeatherChkSums1" it follows.
    explicit Tchksums(QWidget* mainWindow);

    TStringGrid* StringGrid1;

    void FormShow() override;
    void FormResize();
    void FormClose() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

// The one instance, created hidden at program start.
extern Tchksums* chksums;

} // namespace ventolux
