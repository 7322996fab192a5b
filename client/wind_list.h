#pragma once

#include <QPointer>
#include <QWidget>

#include "client/aux_window.h"

namespace ventolux {

class TStringGrid;

// The five-minute wind list: one column, the header "5x Wind" and five value rows that the
// main window's fill writes.
class Twindx5 : public TAuxWindow
{
    Q_OBJECT
public:
    // mainWindow: the window whose menu item "N5xWind1" follows this window; it also gives the
    // place of the first showing.
    explicit Twindx5(QWidget* mainWindow);

    TStringGrid* StringGrid1;

    void FormShow() override;
    void FormHide();

protected:
    void hideEvent(QHideEvent* event) override;
};

// The one instance, created hidden at program start.
extern Twindx5* windx5;

} // namespace ventolux
