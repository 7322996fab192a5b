#pragma once

#include <QTableWidget>

namespace ventolux {

// A read-only text grid addressed as Cells(column, row). Row 0 is the fixed header row: it is
// drawn as the grid's header and stays in place while the other rows scroll.
class TStringGrid : public QTableWidget
{
    Q_OBJECT
public:
    TStringGrid(int colCount, int rowCount, QWidget* parent = nullptr);

    int ColCount() const { return columnCount(); }
    int RowCount() const { return rowCount() + 1; }

    QString Cells(int col, int row) const;
    void SetCells(int col, int row, const QString& text);
    // Empties every cell of one row.
    void ClearRow(int row);

    int ColWidths(int col) const { return columnWidth(col); }
    void SetColWidths(int col, int width) { setColumnWidth(col, width); }
    void SetDefaultRowHeight(int height);
    int DefaultRowHeight() const;

    // Width of the cell area without frame and scroll bar.
    int ClientWidth() const;
    // Brings a row into view (row 0 is always in view).
    void ScrollToRow(int row);
    // Whether a row lies wholly inside the visible cell area.
    bool RowFullyVisible(int row) const;
};

} // namespace ventolux
