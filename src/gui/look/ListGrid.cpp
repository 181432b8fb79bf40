#include "gui/look/ListGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QScrollBar>

#include "gui/look/Zoom.h"

namespace datolino {

ListGrid::ListGrid(const QString& name, int firstWidth, QFont (*font)(), QWidget* parent)
    : QTableView(parent), firstWidth_(firstWidth), font_(font) {
    setObjectName(name);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setStretchLastSection(true);
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab moves on to the next control, as everywhere in a dialog or window.
    setTabKeyNavigation(false);
    look::OnZoom(this, [this] { applyZoom(); });
}

void ListGrid::applyZoom() {
    setFont(font_());
    verticalHeader()->setDefaultSectionSize(look::Px(16));
    if (model()) setColumnWidth(0, look::Px(firstWidth_));
}

void ListGrid::setModel(QAbstractItemModel* model) {
    QTableView::setModel(model);
    setColumnWidth(0, look::Px(firstWidth_));
    setColumnHidden(1, true);
}

int ListGrid::textColumn() const { return model() ? model()->columnCount() - 1 : 0; }

void ListGrid::selectRow(int row) {
    if (!model() || row < 0 || row >= model()->rowCount()) return;
    const QModelIndex index = model()->index(row, textColumn());
    // ClearAndSelect: the row is highlighted at once, whatever keys were held.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

QModelIndex ListGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    // The narrow first column can show no selection: the keys move in the text column.
    const QModelIndex next = QTableView::moveCursor(action, modifiers);
    return next.isValid() ? model()->index(next.row(), textColumn()) : next;
}

void ListGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // A click into the first column chooses its row.
    if (current.isValid() && current.column() != textColumn()) {
        selectionModel()->setCurrentIndex(model()->index(current.row(), textColumn()),
                                          QItemSelectionModel::ClearAndSelect);
        return;
    }
    // A list that follows another view's day (hidden behind the planner, say) must not tell a
    // screen reader that its cell has the focus: the reader would speak it first.
    if (!hasFocus()) {
        QAbstractItemView::currentChanged(current, previous);  // NOLINT(bugprone-parent-virtual-call)
        return;
    }
    QTableView::currentChanged(current, previous);
}

void ListGrid::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    // The row Return would open is shown from the start: Qt makes a row current without
    // selecting it, or none in a list filled anew.
    if (!model() || model()->rowCount() == 0 || event->reason() == Qt::MouseFocusReason) return;
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        selectRow(0);
    else if (!selectionModel()->isSelected(current))
        selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
}

void ListGrid::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Q_EMIT openRequested();
        return;
    }
    if (key == Qt::Key_Menu || (key == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        const QRect cell = visualRect(currentIndex());
        Q_EMIT customContextMenuRequested(cell.isValid() ? cell.center() : QPoint(0, 0));
        return;
    }
    if ((key == Qt::Key_Home || key == Qt::Key_End) && model() && model()->rowCount() > 0 &&
        !(event->modifiers() & ~(Qt::ControlModifier | Qt::KeypadModifier))) {
        selectRow(key == Qt::Key_Home ? 0 : model()->rowCount() - 1);
        return;
    }
    QTableView::keyPressEvent(event);
}

void ListGrid::resizeEvent(QResizeEvent* event) {
    // The selected row stays in view when the window changes its size, if it was in view before;
    // the viewport has its new size already, the old one is told by the event.
    const QModelIndex current = currentIndex();
    const int oldHeight = viewport()->height() + event->oldSize().height() - event->size().height();
    const QRect cell = visualRect(current);
    const bool wasVisible = current.isValid() && event->oldSize().isValid() && cell.bottom() >= 0 && cell.top() < oldHeight;
    QTableView::resizeEvent(event);
    if (wasVisible) scrollTo(current);
    alignTopRow();
}

void ListGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    if (dy != 0) alignTopRow();
}

void ListGrid::updateGeometries() {
    QTableView::updateGeometries();
    alignTopRow();
}

void ListGrid::alignTopRow() {
    // Qt aligns the last row with the bottom edge at the end of the range, which cuts the top
    // row; the list shows whole rows from the top, the space below the last one stays empty.
    // After a zoom or a new size the header may still hold the pixel offset of the old row height.
    QScrollBar* bar = verticalScrollBar();
    if (model() && bar->value() >= 0 && bar->value() < model()->rowCount()) {
        const int wanted = verticalHeader()->sectionPosition(verticalHeader()->logicalIndex(bar->value()));
        if (verticalHeader()->offset() != wanted) {
            verticalHeader()->setOffset(wanted);
            viewport()->update();
        }
    }
}

}  // namespace datolino
