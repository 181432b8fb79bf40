#include "gui/lists/RecordListView.h"

#include "gui/look/DetailsMenu.h"
#include <QVBoxLayout>

#include "core/daytexts/DayDetails.h"
#include "gui/details/DayDetailsDialog.h"
#include "gui/look/ListGrid.h"
#include "gui/look/Look.h"
#include "gui/look/QtText.h"
#include "gui/session/WindowSession.h"

namespace datolino {

RecordListView::RecordListView(WindowSession& session, const QString& gridName, RecordListModel::TextFn text,
                               RecordListDelegate::Describe describe, QWidget* parent)
    : QWidget(parent), session_(session) {
    model_ = new RecordListModel(std::move(text), this);
    grid_ = new ListGrid(gridName, 18, &look::TextFont, this);
    grid_->setModel(model_);
    grid_->setItemDelegate(new RecordListDelegate(std::move(describe), grid_));
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->setSelectionMode(QAbstractItemView::ContiguousSelection);

    detailsMenu_ = new look::DetailsMenu(this, gridName + QStringLiteral("Menu"), gridName + QStringLiteral("DetailsAction"),
                                         [this] { session_.guarded([this] { openDetails(); }); });
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QTableView::customContextMenuRequested, this,
            [this](const QPoint& pos) { detailsMenu_->openAt(grid_->viewport()->mapToGlobal(pos)); });
    // A desktop user double-clicks, as in the year list.
    connect(grid_, &QTableView::doubleClicked, this, [this] { session_.guarded([this] { openDetails(); }); });
    connect(grid_, &ListGrid::openRequested, this, [this] { session_.guarded([this] { openDetails(); }); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(grid_);
}

void RecordListView::openDetails() {
    const auto record = model_->recordAt(grid_->currentIndex().row());
    const OpenedCalendar& calendar = session_.calendar();
    // The empty row, or a number the loaded file does not have, opens nothing.
    if (!record || !calendar.HasRecord(*record)) return;
    DayDetailsDialog details(calendar, DetailsDayOfRecord(calendar, *record), {DayEntry{*record, std::nullopt}}, this);
    details.exec();
}

}  // namespace datolino
