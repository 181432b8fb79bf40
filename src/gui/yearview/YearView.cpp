#include "gui/yearview/YearView.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "core/dates/Date.h"
#include "core/text/Error.h"
#include "core/yearlist/YearList.h"
#include "gui/details/TF_Details.h"
#include "gui/look/ListGrid.h"
#include "gui/look/Look.h"
#include "gui/look/QtText.h"
#include "gui/look/TBar.h"
#include "gui/session/Session.h"
#include "gui/yearview/TF_GetDate.h"
#include "gui/yearview/YearListDelegate.h"
#include "gui/yearview/YearListModel.h"

namespace datolino {

YearView::YearView(Session& session, QWidget* parent) : QWidget(parent), session_(session) {
    setObjectName(QStringLiteral("yearView"));
    goToBar_ = new TBar(QStringLiteral("pnGoto"), false, true, this);
    goToButton_ = look::MakeBarButton(QStringLiteral("Gehe zu..."), goToBar_);
    goToButton_->setObjectName(QStringLiteral("goToButton"));
    selectedDayPanel_ = look::MakeBarLabel(goToBar_, /*bold=*/true);
    selectedDayPanel_->setObjectName(QStringLiteral("pnSelectedDay"));
    goToBar_->row()->addWidget(goToButton_);
    goToBar_->row()->addWidget(look::MakeLine(Qt::Vertical, goToBar_));
    goToBar_->row()->addWidget(selectedDayPanel_, 1);
    connect(goToButton_, &QPushButton::clicked, this, [this] { session_.Guarded([this] { openGoToDialog(); }); });

    model_ = new YearListModel(session_.Dates(), session_.Holidays(), [this] { return session_.Today(); }, this);
    grid_ = new ListGrid(QStringLiteral("sgYear"), 61, this);
    grid_->setModel(model_);
    grid_->setItemDelegate(new YearListDelegate(grid_));
    grid_->setFont(look::GridFont());
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->setTabKeyNavigation(false);

    detailsMenu_ = new QMenu(this);
    detailsMenu_->setObjectName(QStringLiteral("popYear"));
    detailsMenu_->addAction(QStringLiteral("Details..."), this, [this] { session_.Guarded([this] { openDetails(); }); })
        ->setObjectName(QStringLiteral("mnu_yearDetails"));
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QTableView::customContextMenuRequested, this,
            [this](const QPoint& pos) { detailsMenu_->exec(grid_->viewport()->mapToGlobal(pos)); });
    connect(grid_, &QTableView::doubleClicked, this, [this] { session_.Guarded([this] { openDetails(); }); });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        // Only the entry column takes the selection; the date columns are fixed.
        if (current.isValid() && current.column() != YearListModel::EntryColumn)
            grid_->setCurrentIndex(model_->index(current.row(), YearListModel::EntryColumn));
        showSelectedDay();
    });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { showSelectedDay(); });
    connect(grid_, &ListGrid::openRequested, this, [this] { session_.Guarded([this] { openDetails(); }); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(goToBar_);
    layout->addWidget(grid_, 1);
}

void YearView::UpdateDates(const QString& yearText, const QString& gotoDate, bool gotoFlag) {
    bool ok = false;
    const int year = yearText.toInt(&ok);
    if (!ok || year < kFirstYear || year > kLastYear)
        throw DatolinoError("„" + yearText.toStdString() + "“ ist kein Jahr von 1 bis 9999.");
    const int keptRow = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : 0;
    pendingGoto_.reset();  // a go-to still waiting for the first show is older than this list

    YearList list = BuildYearList(session_.Dates(), session_.Calendars(), year);
    std::vector<SkippedRecord> skipped = list.skipped;
    shownYear_ = YearText(year);
    model_->SetList(std::move(list));
    grid_->setCurrentIndex(model_->index(std::min(keptRow, model_->rowCount() - 1), YearListModel::EntryColumn));

    if (gotoFlag) {
        if (const auto date = TryParseDate(gotoDate.toStdString())) {
            if (const auto row = GotoRow(year, *date)) {
                if (window()->isVisible())
                    applyGoto(*row);
                else
                    pendingGoto_ = *row;  // the grid can scroll only once it has its size
            }
        }
    }
    showSelectedDay();
    reportSkipped(skipped);
}

void YearView::Rebuild() {
    const int scrolled = grid_->verticalScrollBar()->value();
    UpdateDates(shownYear_, QString(), false);
    grid_->verticalScrollBar()->setValue(scrolled);
}

const YearList& YearView::List() const { return model_->List(); }

void YearView::ShowCurrentYear() {
    UpdateDates(YearText(session_.Now().date().year()), Q(FormatDdMmYyyy(session_.Today())), true);
}

QDate YearView::SelectedDay() const {
    const QModelIndex current = grid_->currentIndex();
    if (!current.isValid() || model_->rowCount() == 0) return {};
    return ToQDate(model_->List().DateOfRow(current.row()));
}

void YearView::applyGoto(int row) {
    grid_->verticalScrollBar()->setValue(std::max(row, 0));
    const int top = grid_->verticalScrollBar()->value();
    grid_->setCurrentIndex(model_->index(top, YearListModel::EntryColumn));
    if (window()->isVisible()) grid_->setFocus();
}

void YearView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (pendingGoto_) {
        QTimer::singleShot(0, this, [this] {
            if (!pendingGoto_) return;
            const int row = *pendingGoto_;
            pendingGoto_.reset();
            applyGoto(row);
        });
    }
}

void YearView::showSelectedDay() {
    const QModelIndex current = grid_->currentIndex();
    if (!current.isValid() || model_->rowCount() == 0) return;
    selectedDayPanel_->setText(Q(FormatDdMmYyyy(model_->List().DateOfRow(current.row()))));
}

void YearView::reportSkipped(const std::vector<SkippedRecord>& skipped) {
    std::vector<SkippedRecord> fresh;
    for (const SkippedRecord& s : skipped)
        if (reportedSkipped_.insert(s.record).second) fresh.push_back(s);
    if (!fresh.empty()) session_.ShowMessage(Q(SkippedRecordsMessage(fresh)));
}

void YearView::openDetails() {
    std::vector<std::uint32_t> records;
    const QModelIndex current = grid_->currentIndex();
    if (current.isValid()) records = model_->List().entries[static_cast<std::size_t>(current.row())];
    TF_Details details(selectedDayPanel_->text(), records, session_.Dates(), session_.Holidays(), this);
    details.exec();
}

void YearView::openGoToDialog() {
    // The dialog starts at the day the user is looking at.
    TF_GetDate dialog(this, SelectedDay());
    if (dialog.exec() != QDialog::Accepted) return;
    const QDate chosen = dialog.Chosen();
    UpdateDates(YearText(chosen.year()), Q(FormatDdMmYyyy(ToDateValue(chosen))), true);
}

}  // namespace datolino
