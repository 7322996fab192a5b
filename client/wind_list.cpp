/*
 * Builds the five-minute wind list, a fixed-size tool window holding one scroll-free grid column.
 * It writes the header when shown. When the program hides the window, it unchecks the main menu
 * item.
 */
#include "client/wind_list.h"

#include "client/aux_window.h"
#include "client/string_grid.h"

#include <QAction>
#include <QHideEvent>
#include <QShowEvent>
#include <QVBoxLayout>

namespace ventolux {

Twindx5* windx5 = nullptr;

Twindx5::Twindx5(QWidget* mainWindow)
    : TAuxWindow(mainWindow, Qt::Tool)
{
    setObjectName("windx5");
    setWindowTitle("5x Wind");
    setFont(SmallWindowFont());
    // One column and six rows: header row 0 plus five values.
    StringGrid1 = new TStringGrid(1, 6, this);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->SetDefaultRowHeight(15);
    StringGrid1->SetColWidths(0, 103);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(StringGrid1);
    // The width is the 103-pixel column plus one pixel.
    setFixedSize(104, 108);
}

void Twindx5::FormShow()
{
    StringGrid1->SetCells(0, 0, "5x Wind");
}

void Twindx5::FormHide()
{
    UncheckMenuItem("N5xWind1");
}

void Twindx5::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Spontaneous hides come from the window system, for example minimizing, and leave the menu
    // mark alone.
    if (!event->spontaneous())
        FormHide();
}

} // namespace ventolux
