/*
 * Provides a tool window with a fixed grid of 2 columns and 6 rows. Column 0 holds the name of
 * each group kind and is rewritten at every showing; nothing here writes column 1 below its
 * header. Every resize splits the width evenly between the two columns. Closing the window clears
 * the check of the main menu item "ShowAllWeatherChkSums1".
 */
#include "client/chksums.h"

#include "client/aux_window.h"
#include "client/string_grid.h"
#include "platform/error_guard.h"

#include <QAction>
#include <QCloseEvent>
#include <QShowEvent>
#include <QVBoxLayout>

namespace ventolux {

Tchksums* chksums = nullptr;

Tchksums::Tchksums(QWidget* mainWindow) : TAuxWindow(mainWindow, Qt::Tool)
{
    setObjectName(QStringLiteral("chksums"));
    setWindowTitle(QStringLiteral("CheckSums"));
    setFont(SmallWindowFont());
    StringGrid1 = new TStringGrid(2, 6, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->SetDefaultRowHeight(15);
    // With both scroll bars off, the grid never narrows for a bar, so only resizes of the window
    // need to run FormResize.
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(StringGrid1);
    resize(242, 100);
}

void Tchksums::FormShow()
{
    StringGrid1->SetCells(0, 0, QStringLiteral("Block"));
    StringGrid1->SetCells(1, 0, QStringLiteral("Wert"));
    FormResize();
    // The first entry repeats "Block", so row 0 keeps the header written above, and the five group
    // kinds fill rows 1 to 5.
    const QStringList kinds = {QStringLiteral("Block"), QStringLiteral("8F Time&Humidty"),
                               QStringLiteral("9F Temperature "), QStringLiteral("AF Barometer, Dewpoint"),
                               QStringLiteral("BF Rain"), QStringLiteral("CF Wind, Windchill")};
    for (int row = 0; row < kinds.size(); ++row)
        StringGrid1->SetCells(0, row, kinds[row]);
}

void Tchksums::FormResize()
{
    const int half = StringGrid1->ClientWidth() / 2;
    StringGrid1->SetColWidths(0, half);
    StringGrid1->SetColWidths(1, half);
}

void Tchksums::FormClose()
{
    UncheckMenuItem(QStringLiteral("ShowAllWeatherChkSums1"));
}

void Tchksums::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Runs inside the guard, like FormShow and FormClose, so an error there is caught instead of
    // leaving the event handler.
    platform::Guard([this] { FormResize(); });
}

} // namespace ventolux
