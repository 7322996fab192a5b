/*
 * A QTableWidget used as a grid whose row 0 is the horizontal header, so grid row r is table row r
 * - 1, and each method translates between the two. The grid is read-only with single-cell
 * selection and fixed row and column sizes, and the header is as tall as a row. Body cells get
 * items only when first written.
 */
#include "client/string_grid.h"

#include <QHeaderView>
#include <QScrollBar>

namespace ventolux {

// rowCount counts the header row, so a grid of 5 rows has 4 table rows.
TStringGrid::TStringGrid(int colCount, int rowCount, QWidget* parent)
    : QTableWidget(rowCount - 1, colCount, parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* header = horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setMinimumSectionSize(1);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Empty header items, so Cells on row 0 finds an item from the start.
    for (int c = 0; c < colCount; ++c)
        setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));
    SetDefaultRowHeight(24);
}

QString TStringGrid::Cells(int col, int row) const
{
    // Out-of-range cells read as empty, and so does a cell never written.
    if (col < 0 || col >= columnCount() || row < 0 || row >= RowCount())
        return QString();
    const QTableWidgetItem* cell = row == 0 ? horizontalHeaderItem(col) : item(row - 1, col);
    return cell ? cell->text() : QString();
}

void TStringGrid::SetCells(int col, int row, const QString& text)
{
    if (col < 0 || col >= columnCount() || row < 0 || row >= RowCount())
        return;
    if (row == 0) {
        QTableWidgetItem* cell = horizontalHeaderItem(col);
        if (!cell) {
            cell = new QTableWidgetItem;
            setHorizontalHeaderItem(col, cell);
        }
        cell->setText(text);
        return;
    }
    QTableWidgetItem* cell = item(row - 1, col);
    if (!cell) {
        cell = new QTableWidgetItem;
        // Body cells are enabled and selectable but not editable.
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        setItem(row - 1, col, cell);
    }
    cell->setText(text);
}

void TStringGrid::ClearRow(int row)
{
    // On row 0 this clears the header captions.
    for (int c = 0; c < columnCount(); ++c)
        SetCells(c, row, QString());
}

void TStringGrid::SetDefaultRowHeight(int height)
{
    // A minimum of 1 lets small heights take effect, and the header gets the same height so row 0
    // matches the other rows.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(height);
    horizontalHeader()->setFixedHeight(height);
}

int TStringGrid::DefaultRowHeight() const
{
    return verticalHeader()->defaultSectionSize();
}

int TStringGrid::ClientWidth() const
{
    return viewport()->width();
}

void TStringGrid::ScrollToRow(int row)
{
    // Row 0, the header, and rows out of range are ignored.
    if (row >= 1 && row < RowCount())
        scrollTo(model()->index(row - 1, 0));
}

bool TStringGrid::RowFullyVisible(int row) const
{
    if (row == 0)
        return horizontalHeader()->isVisible();
    if (row < 1 || row >= RowCount())
        return false;
    const QRect cell = visualRect(model()->index(row - 1, 0));
    // The cell's bottom pixel line may fall outside the viewport and the row still counts; a row
    // of height 0 never counts.
    return viewport()->rect().contains(cell.adjusted(0, 0, 0, -1)) && cell.height() > 0;
}

} // namespace ventolux
