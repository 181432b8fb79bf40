#pragma once
#include <QFont>
#include <QTableView>

namespace datolino {

// The grid of the year, task and search lists: rows of 16 pixels without headers, the first
// column FirstWidth wide, the hidden record-number column 1, the last column filling the rest (all
// at the zoom in force). It scrolls by whole rows: at the end of the list, too, the top row starts
// at the top edge. Tab leaves it; Pos1 and Ende (with or without Strg) go to the first and last
// row; Shift+F10 and the menu key open its context menu at the current row. The current cell is
// always the text column's, and a list with the focus shows its current row selected: Return opens
// the row the user sees.
class ListGrid : public QTableView {
    Q_OBJECT
public:
    ListGrid(const QString& name, int firstWidth, QFont (*font)(), QWidget* parent);
    void setModel(QAbstractItemModel* model) override;
    // Makes Row current with the selection on its text column.
    void selectRow(int row);

Q_SIGNALS:
    // Return or Enter on a row: the lists open the details of that row.
    void openRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;

private:
    void applyZoom();
    void alignTopRow();
    int textColumn() const;

    int firstWidth_;
    QFont (*font_)();
};

}  // namespace datolino
