#pragma once
#include <QTableView>

namespace datolino {

// The grid of the year, task and search lists: rows of 16 pixels without headers, the first
// column FirstWidth wide, the hidden record-number column 1, the last column filling the rest.
// It scrolls by whole rows: at the end of the list, too, the top row starts at the top edge.
class ListGrid : public QTableView {
    Q_OBJECT
public:
    ListGrid(const QString& name, int firstWidth, QWidget* parent);
    void setModel(QAbstractItemModel* model) override;

Q_SIGNALS:
    // Return or Enter on a row: the lists open the details of that row.
    void openRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int firstWidth_;
};

}  // namespace datolino
