#include "gui/look/ListGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

namespace datolino {

ListGrid::ListGrid(const QString& name, int firstWidth, QWidget* parent) : QTableView(parent), firstWidth_(firstWidth) {
    setObjectName(name);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(16);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setStretchLastSection(true);
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void ListGrid::setModel(QAbstractItemModel* model) {
    QTableView::setModel(model);
    setColumnWidth(0, firstWidth_);
    setColumnHidden(1, true);
}

void ListGrid::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Q_EMIT openRequested();
        return;
    }
    QTableView::keyPressEvent(event);
}

void ListGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    // Qt aligns the last row with the bottom edge at the end of the range, which cuts the top
    // row; the list shows whole rows from the top, the space below the last one stays empty.
    QScrollBar* bar = verticalScrollBar();
    if (dy != 0 && bar->value() == bar->maximum() && bar->maximum() > 0) {
        const int wanted = verticalHeader()->sectionPosition(verticalHeader()->logicalIndex(bar->value()));
        if (verticalHeader()->offset() != wanted) {
            verticalHeader()->setOffset(wanted);
            viewport()->update();
        }
    }
}

}  // namespace datolino
