#pragma once

#include <QPointer>
#include <QWidget>

namespace ventolux {

class TStringGrid;

// The five-minute wind list: one column, the header "5x Wind" and five value rows that the
// main window's fill writes.
class Twindx5 : public QWidget
{
    Q_OBJECT
public:
    // mainWindow: the window whose menu item "N5xWind1" follows this window; it also gives the
    // place of the first showing.
    explicit Twindx5(QWidget* mainWindow);

    TStringGrid* StringGrid1;

    void FormShow();
    void FormHide();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QPointer<QWidget> mainWindow_;
    bool placed_ = false;
};

// The one instance, created hidden at program start.
extern Twindx5* windx5;

} // namespace ventolux
