#pragma once

#include <QPointer>
#include <QWidget>

namespace ventolux {

class TStringGrid;

// The alarm list: the station's time alarm and its alarm limits, each with the caption of the
// main window's label of that alarm, taken when the window is shown.
class Talarmfrm : public QWidget
{
    Q_OBJECT
public:
    // mainWindow: the window whose labels the rows show and whose menu item "Alarme1" follows
    // this window; it also gives the place of the first showing.
    explicit Talarmfrm(QWidget* mainWindow);

    TStringGrid* StringGrid1;

    void FormShow();
    void FormResize();
    void FormClose();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> mainWindow_;
    bool placed_ = false;
};

// The one instance, created hidden at program start.
extern Talarmfrm* alarmfrm;

} // namespace ventolux
