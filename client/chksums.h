#pragma once

#include <QPointer>
#include <QWidget>

namespace ventolux {

class TStringGrid;

// The checksum grid: one row per group kind with the result of its latest group.
class Tchksums : public QWidget
{
    Q_OBJECT
public:
    // mainWindow: the window it is centred on and whose item "ShowAllWeatherChkSums1" it follows.
    explicit Tchksums(QWidget* mainWindow);

    TStringGrid* StringGrid1;

    void FormShow();
    void FormResize();
    void FormClose();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<QWidget> mainWindow_;
    bool placed_ = false;
};

// The one instance, created hidden at program start.
extern Tchksums* chksums;

} // namespace ventolux
