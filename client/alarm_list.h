#pragma once

#include <QPointer>
#include <QWidget>

#include "client/aux_window.h"

namespace ventolux {

class TStringGrid;

// The alarm list: the station's time alarm and its alarm limits, each with the caption of the
// main window's label of that alarm, taken when the window is shown.
class Talarmfrm : public TAuxWindow
{
    Q_OBJECT
public:
    // mainWindow: the window whose labels the rows show and whose menu item "Alarme1" follows
    // this window; it also gives the place of the first showing.
    explicit Talarmfrm(QWidget* mainWindow);

    TStringGrid* StringGrid1;

    void FormShow() override;
    void FormResize();
    void FormClose() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The one instance, created hidden at program start.
extern Talarmfrm* alarmfrm;

} // namespace ventolux
