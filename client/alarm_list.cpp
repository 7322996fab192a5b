/*
 * Fills a two-column tool window with alarm names and, beside each one, the text of a main-window
 * label looked up by object name at every showing. The table kRows sets both the grid's row count
 * and its contents, so a row added there needs no other change. The two columns split the width
 * evenly on every resize of the window or of the grid's viewport. Closing the window clears the
 * check of the main menu item "Alarme1".
 */
#include "client/alarm_list.h"

#include "client/aux_window.h"
#include "client/string_grid.h"
#include "platform/window_size.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

namespace ventolux {

Talarmfrm* alarmfrm = nullptr;

namespace {

struct AlarmRow
{
    const char* text;  // column 0
    const char* label; // main window label whose caption goes to column 1; nullptr: none
};

// Row 0 is the header; rows without a label are section titles.
const AlarmRow kRows[] = {
    {"Alarm", nullptr},
    {"Wecker", "Label6"},
    {"Luftfeuchte aussen", nullptr},
    {" Max", "Label16"},
    {" Min", "Label17"},
    {"Luftfeuchte innen", nullptr},
    {" Max", "Label11"},
    {" Min", "Label12"},
    {"Temperatur aussen", nullptr},
    {" Max", "Label32"},
    {" Min", "Label33"},
    {"Temperatur innen", nullptr},
    {" Max", "Label25"},
    {" Min", "Label26"},
    {"Taupunkt aussen", "Label51"},
    {"Taupnkt innen", "Label45"},
    {"Windchill", "Label75"},
    {"Luftdruck", "Label41"},
    {"Windgeschwindigkeit", "Label69"},
    {"Regenrate", "Label64"},
};
// Sets both the grid's row count and the loop bound in FormShow: the 20 entries give 20 rows, with
// the header included.
constexpr int kRowCount = int(sizeof kRows / sizeof kRows[0]);

} // namespace

Talarmfrm::Talarmfrm(QWidget* mainWindow)
    : TAuxWindow(mainWindow, Qt::Tool)
{
    setObjectName("alarmfrm");
    setWindowTitle("Alarme");
    setFont(SmallWindowFont());
    StringGrid1 = new TStringGrid(2, kRowCount, this);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->SetDefaultRowHeight(15);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(StringGrid1);
    platform::SetOuterSize(this, QSize(201, 213));
    StringGrid1->viewport()->installEventFilter(this);
}

void Talarmfrm::FormShow()
{
    for (int row = 0; row < kRowCount; ++row) {
        // Clearing first leaves column 1 empty for section titles and for labels that are not
        // found, rather than keeping a value from an earlier showing.
        StringGrid1->ClearRow(row);
        StringGrid1->SetCells(0, row, QString::fromUtf8(kRows[row].text));
        if (row == 0) {
            StringGrid1->SetCells(1, 0, "Wert");
        } else if (kRows[row].label && mainWindow_) {
            if (const auto* label = mainWindow_->findChild<QLabel*>(kRows[row].label))
                StringGrid1->SetCells(1, row, label->text());
        }
    }
    FormResize();
}

void Talarmfrm::FormResize()
{
    // Integer halving: a client width of 199 gives two columns of 99, which leaves one pixel
    // unused.
    const int half = StringGrid1->ClientWidth() / 2;
    StringGrid1->SetColWidths(0, half);
    StringGrid1->SetColWidths(1, half);
}

void Talarmfrm::FormClose()
{
    UncheckMenuItem("Alarme1");
}

void Talarmfrm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

bool Talarmfrm::eventFilter(QObject* watched, QEvent* event)
{
    // The cell area also narrows when the scroll bar comes and goes.
    if (watched == StringGrid1->viewport() && event->type() == QEvent::Resize)
        FormResize();
    return QWidget::eventFilter(watched, event);
}

} // namespace ventolux
