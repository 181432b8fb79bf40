/*
 * Shows one year as a grid of days built through YearListModel from the session's calendar, and
 * turns double clicks, the context menu and the grid's open requests into the day details dialog,
 * each run through session_.guarded. showYear is the one path that rebuilds the list: it carries
 * the row number over, swaps in the new list, may jump to a chosen day, then emits
 * selectionChanged and listChanged and reports bad records not reported before. A jump asked for
 * while the window is hidden waits in pendingGoto_ until showEvent, once the event loop has run.
 * rebuild and selectDay call showYear first, so their own scroll or selection step must come after
 * it.
 */
#include "gui/yearview/YearView.h"

#include <algorithm>

#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "core/daytexts/DayDetails.h"
#include "core/yearlist/YearList.h"
#include "gui/details/DayDetailsDialog.h"
#include "gui/look/DetailsMenu.h"
#include "gui/look/ListGrid.h"
#include "gui/look/Look.h"
#include "gui/look/QtText.h"
#include "gui/session/WindowSession.h"
#include "gui/yearview/GoToDialog.h"
#include "gui/yearview/YearListDelegate.h"
#include "gui/yearview/YearListModel.h"

namespace datolino {

// The model exists before setModel, and selectionModel() returns the grid's selection model only
// after setModel, so the currentChanged connection below must stay after that call.
YearView::YearView(WindowSession& session, QWidget* parent) : QWidget(parent), session_(session) {
    setObjectName(QStringLiteral("yearView"));
    model_ = new YearListModel(session_, this);
    grid_ = new ListGrid(QStringLiteral("yearList"), 61, &look::GridFont, this);
    grid_->setAccessibleName(QStringLiteral("Termine"));
    grid_->setModel(model_);
    grid_->setItemDelegate(new YearListDelegate(grid_));
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);

    detailsMenu_ = new look::DetailsMenu(this, QStringLiteral("detailsMenu"), QStringLiteral("detailsAction"),
                                         [this] { session_.guarded([this] { openDetails(); }); });
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QTableView::customContextMenuRequested, this,
            [this](const QPoint& pos) { detailsMenu_->openAt(grid_->viewport()->mapToGlobal(pos)); });
    connect(grid_, &QTableView::doubleClicked, this, [this] { session_.guarded([this] { openDetails(); }); });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { showSelectedDay(); });
    // A reset keeps the row number, but that row can be another day in the new list, so a reset
    // also counts as a changed selection.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { showSelectedDay(); });
    connect(grid_, &ListGrid::openRequested, this, [this] { session_.guarded([this] { openDetails(); }); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(grid_, 1);
}

void YearView::showYear(int year, std::optional<Day> select) {
    // The row number carries over, not the day; the min below keeps it in range, e.g. row 365 in a
    // 365-row list becomes 364, and an empty grid falls back to row 0.
    const int keptRow = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : 0;
    pendingGoto_.reset();  // a go-to still waiting for the first show is older than this list

    YearList list = session_.calendar().BuildYearList(year);
    // Copied before the list is moved into the model, which takes it by value.
    std::vector<SkippedRecord> skipped = list.skipped;
    model_->setList(std::move(list));
    grid_->setCurrentIndex(model_->index(std::min(keptRow, model_->rowCount() - 1), YearListModel::EntryColumn));

    if (select) {
        if (const auto row = GotoRow(year, *select)) {
            if (window()->isVisible())
                applyGoto(*row);
            else
                pendingGoto_ = *row;  // the grid can scroll only once it has its size
        }
    }
    showSelectedDay();
    Q_EMIT listChanged();
    reportSkipped(skipped);
}

void YearView::rebuild() {
    // showYear moves the current index, which can scroll the grid; putting the saved scrollbar
    // value back keeps the view where it was.
    const int scrolled = grid_->verticalScrollBar()->value();
    showYear(shownYear(), std::nullopt);
    grid_->verticalScrollBar()->setValue(scrolled);
}

const YearList& YearView::list() const { return model_->list(); }

int YearView::shownYear() const { return model_->list().year; }

void YearView::showCurrentYear() { showYear(session_.today().Year(), session_.today()); }

std::optional<Day> YearView::selectedDay() const {
    const QModelIndex current = grid_->currentIndex();
    if (!current.isValid() || model_->rowCount() == 0) return std::nullopt;
    return model_->list().DateOfRow(current.row());
}

void YearView::selectDay(Day d) {
    if (d.Year() != shownYear()) showYear(d.Year(), std::nullopt);
    grid_->selectRow(model_->list().RowOf(d));
}

void YearView::applyGoto(int row) {
    // The row is used as the scrollbar value; a negative row scrolls to the top.
    grid_->verticalScrollBar()->setValue(std::max(row, 0));
    // Near the year's end the list cannot bring the day to the top; the day is still the one chosen.
    grid_->setCurrentIndex(model_->index(std::clamp(row, 0, model_->rowCount() - 1), YearListModel::EntryColumn));
    // A hidden list taking the focus would leave the shown view without it.
    if (grid_->isVisible()) grid_->setFocus();
}

void YearView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (pendingGoto_) {
        // The zero-delay timer runs after the show and its layout have finished; the check inside
        // returns when a later showYear has already cleared the waiting jump.
        QTimer::singleShot(0, this, [this] {
            if (!pendingGoto_) return;
            const int row = *pendingGoto_;
            pendingGoto_.reset();
            applyGoto(row);
        });
    }
}

void YearView::showSelectedDay() { Q_EMIT selectionChanged(); }

void YearView::reportSkipped(const std::vector<SkippedRecord>& skipped) {
    std::vector<SkippedRecord> fresh;
    // insert fails for a record already in reportedSkipped_, so each bad record is reported once
    // until forgetReportedRecords clears the set.
    for (const SkippedRecord& s : skipped)
        if (reportedSkipped_.insert(s.record).second) fresh.push_back(s);
    if (!fresh.empty()) session_.showMessage(Q(SkippedRecordsMessage(fresh)));
}

void YearView::openDetails() {
    const std::optional<Day> day = selectedDay();
    if (!day) return;
    DayDetailsDialog details(session_.calendar(), DetailsDayOf(*day), DayEntries(model_->list(), model_->list().RowOf(*day)),
                             this);
    details.exec();
}

void YearView::openGoToDialog(const std::function<void()>& beforeShowing) {
    // The dialog starts at the day the user is looking at.
    GoToDialog dialog(this, selectedDay());
    if (dialog.exec() != QDialog::Accepted) return;
    const Day chosen = dialog.chosen();
    // Runs only after the dialog was accepted and before the list changes, so the caller sees the
    // old year still shown.
    if (beforeShowing) beforeShowing();
    showYear(chosen.Year(), chosen);
}

}  // namespace datolino
