#include "gui/ferien/FerienView.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cstdlib>
#include <filesystem>

#include "core/holidays/SchoolHolidays.h"
#include "gui/ferien/FerienColumns.h"
#include "gui/look/DropDown.h"
#include "gui/look/Look.h"
#include "gui/look/QtText.h"
#include "gui/look/ViewBar.h"
#include "gui/look/Zoom.h"
#include "gui/session/WindowSession.h"

namespace datolino {

FerienView::FerienView(WindowSession& session, QWidget* parent) : QWidget(parent), session_(session) {
    setObjectName(QStringLiteral("ferienView"));
    ferienBar_ = new ViewBar(QStringLiteral("schoolHolidayBar"), true, true, this);
    countryBox_ = new QComboBox(ferienBar_);
    countryBox_->setObjectName(QStringLiteral("countryBox"));
    countryBox_->setAccessibleName(QStringLiteral("Land"));
    for (std::string_view country : kFerienCountries) countryBox_->addItem(Q(country));
    look::SetUpDropDown(countryBox_);
    yearBox_ = new QComboBox(ferienBar_);
    yearBox_->setObjectName(QStringLiteral("yearBox"));
    yearBox_->setAccessibleName(QStringLiteral("Jahr"));
    look::SetUpDropDown(yearBox_);
    look::OnZoom(yearBox_, [this] { fitYearBox(); });
    ferienBar_->row()->addWidget(countryBox_, 1);
    ferienBar_->row()->addWidget(yearBox_);
    connect(countryBox_, &QComboBox::activated, this, [this] { session_.guarded([this] { countryChosen(); }); });
    connect(yearBox_, &QComboBox::activated, this, [this] { session_.guarded([this] { loadChosenYear(); }); });

    table_ = new QTableWidget(32, 4, this);
    table_->setObjectName(QStringLiteral("schoolHolidayTable"));
    table_->setAccessibleName(QStringLiteral("Schulferien"));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (QHeaderView* header : {table_->horizontalHeader(), table_->verticalHeader()}) {
        header->setMinimumSectionSize(1);
        header->setSectionsClickable(false);
        header->setHighlightSections(false);
        header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->setShowGrid(false);
    table_->setFrameShape(QFrame::NoFrame);
    // A column may be wider than the room beside the region column: the table scrolls by pixels.
    table_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    table_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    table_->setTabKeyNavigation(false);
    table_->installEventFilter(this);  // the arrow keys scroll through a cell wider than the view
    // The corner holds row 0's caption of column 0.
    table_->setHorizontalHeaderLabels(QStringList(table_->columnCount(), QString()));
    table_->setVerticalHeaderLabels(QStringList(table_->rowCount(), QString()));
    table_->setCornerButtonEnabled(false);
    if (auto* corner = table_->findChild<QAbstractButton*>()) {
        // Beside the disabled corner rather than in it, so the caption keeps its normal colour.
        cornerCaption_ = new QLabel(table_);
        cornerCaption_->setAttribute(Qt::WA_TransparentForMouseEvents);
        corner->installEventFilter(this);
    } else {
        cornerCaption_ = new QLabel(this);
        cornerCaption_->hide();
    }
    // The data's licence asks for its source to be named wherever it is shown.
    const QString attribution = Q(kFerienAttribution);
    table_->setToolTip(attribution);
    attribution_ = new QLabel(attribution, this);
    attribution_->setObjectName(QStringLiteral("schoolHolidaySource"));
    attribution_->setWordWrap(true);
    attribution_->setContentsMargins(2, 0, 2, 0);
    QPalette gray = attribution_->palette();
    gray.setColor(QPalette::WindowText, look::Ink(gray, look::kGray, gray.color(QPalette::Window)));
    attribution_->setPalette(gray);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ferienBar_);
    layout->addWidget(table_, 1);
    layout->addWidget(attribution_);
    look::OnZoom(this, [this] { applyZoom(); });
}

void FerienView::applyZoom() {
    table_->setFont(look::TextFont());
    for (QHeaderView* header : {table_->horizontalHeader(), table_->verticalHeader()}) header->setFont(look::TextFont());
    table_->verticalHeader()->setDefaultSectionSize(look::Px(16));
    table_->horizontalHeader()->setDefaultSectionSize(look::Px(100));
    table_->horizontalHeader()->setFixedHeight(look::Px(16));
    cornerCaption_->setFont(look::TextFont());
    QFont small = look::TextFont();
    small.setPixelSize(look::Px(9));
    attribution_->setFont(small);
    // Widths measured in the old font no longer fit: the table is measured anew.
    columnWidths_.clear();
    if (loadedOnce_) session_.guarded([this] { loadChosenYear(); });
    fitRegionColumn();
}

QString FerienView::ferienFile(const QString& country) const {
    const std::string_view name = FerienFileName(country.toStdString());
    if (name.empty()) return {};
    const auto path = FerienDir(ToPath(session_.programDir())) / std::string(name);
    return std::filesystem::is_regular_file(path) ? FromPath(path) : QString();
}

void FerienView::loadChosenYear() {
    regionWidth_ = 180;
    fitRegionColumn();
    const QString file = ferienFile(countryBox_->currentText());
    if (file.isEmpty()) return;
    const FerienTable table = LoadFerienTable(ToPath(file), yearBox_->currentText().toStdString());
    loadedOnce_ = true;

    const QFontMetrics metrics(table_->font());
    const int screenWidth = screen() ? screen()->geometry().width() : 240;
    const auto textWidth = [&metrics](std::string_view text) { return metrics.horizontalAdvance(Q(text)); };
    columnWidths_ = FerienColumnWidths(table, columnWidths_, look::Px(FerienDefaultColumnWidth(screenWidth)), textWidth);
    // No cell is cut: a column is at least as wide as its widest text, its caption included.
    for (std::size_t r = 0; r < table.RowCount(); ++r)
        for (std::size_t c = 1; c < columnWidths_.size() && c < table.cells[r].size(); ++c)
            columnWidths_[c] = std::max(columnWidths_[c], textWidth(table.cells[r][c]) + look::Px(8));

    table_->clear();
    table_->setRowCount(static_cast<int>(table.RowCount()) - 1);
    table_->setColumnCount(table.columnCount - 1);
    for (std::size_t r = 0; r < table.RowCount(); ++r) {
        for (int c = 0; c < table.columnCount; ++c) {
            const QString text = Q(table.cells[r][static_cast<std::size_t>(c)]);
            auto* item = new QTableWidgetItem(text);
            // The whole text, also where the window is too narrow for it.
            item->setToolTip(text.trimmed());
            if (r == 0 && c == 0) {
                delete item;
                cornerCaption_->setText(text);
            } else if (r == 0) {
                table_->setHorizontalHeaderItem(c - 1, item);
            } else if (c == 0) {
                table_->setVerticalHeaderItem(static_cast<int>(r) - 1, item);
            } else {
                table_->setItem(static_cast<int>(r) - 1, c - 1, item);
            }
        }
    }
    for (int c = 1; c < table.columnCount && c < static_cast<int>(columnWidths_.size()); ++c)
        table_->setColumnWidth(c - 1, columnWidths_[static_cast<std::size_t>(c)]);
    regionWidth_ = 130;
    fitRegionColumn();
}

void FerienView::fitRegionColumn() {
    // The region column takes what its longest name needs, at the start size too: a region is
    // only known by its whole name.
    int width = look::Px(regionWidth_);
    const QFontMetrics metrics(table_->verticalHeader()->font());
    for (int r = 0; r < table_->rowCount(); ++r)
        if (const QTableWidgetItem* item = table_->verticalHeaderItem(r))
            width = std::max(width, metrics.horizontalAdvance(item->text() + QStringLiteral("  ")) + 2);
    table_->verticalHeader()->setFixedWidth(width);
}

bool FerienView::scrollThroughWideCell(int key) {
    // Qt shows the left edge of a cell wider than the view and then moves on; the arrow keys
    // first bring the rest of it into sight, half a view at a time.
    const QModelIndex current = table_->currentIndex();
    if (!current.isValid()) return false;
    const QRect cell = table_->visualRect(current);
    const int width = table_->viewport()->width();
    QScrollBar* bar = table_->horizontalScrollBar();
    const int step = std::max(1, width / 2);
    if (key == Qt::Key_Right && cell.right() >= width) {
        bar->setValue(bar->value() + std::min(step, cell.right() + 1 - width));
        return true;
    }
    if (key == Qt::Key_Left && cell.left() < 0) {
        bar->setValue(bar->value() - std::min(step, -cell.left()));
        return true;
    }
    return false;
}

void FerienView::fitYearBox() {
    // 110 pixels at the zoom in force, less where the country's name would be cut: the year needs
    // fewer than its box has.
    const int countryNeeds = countryBox_->minimumSizeHint().width();
    const int yearNeeds = yearBox_->minimumSizeHint().width();
    yearBox_->setFixedWidth(std::max(yearNeeds, std::min(look::Px(110), width() - countryNeeds)));
}

void FerienView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitRegionColumn();
    fitYearBox();
}

bool FerienView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table_) {
        if (event->type() == QEvent::KeyPress) {
            const auto* press = static_cast<QKeyEvent*>(event);
            if (press->modifiers() == Qt::NoModifier && scrollThroughWideCell(press->key())) return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move) {
        cornerCaption_->setGeometry(static_cast<QWidget*>(watched)->geometry());
        cornerCaption_->raise();
    }
    return QWidget::eventFilter(watched, event);
}

void FerienView::readYearsOf(const QString& file) {
    const std::vector<std::string> years = ReadFerienYears(ToPath(file));
    yearBox_->clear();
    for (const std::string& year : years) yearBox_->addItem(Q(year));
    yearsRead_ = true;
}

void FerienView::selectCurrentYear() {
    // The current year, else the nearest the file has.
    const int now = session_.today().Year();
    int best = -1;
    for (int i = 0; i < yearBox_->count(); ++i)
        if (best < 0 || std::abs(yearBox_->itemText(i).toInt() - now) < std::abs(yearBox_->itemText(best).toInt() - now))
            best = i;
    yearBox_->setCurrentIndex(best);
}

void FerienView::countryChosen() {
    const QString file = ferienFile(countryBox_->currentText());
    if (file.isEmpty()) return;
    readYearsOf(file);
    selectCurrentYear();
    loadChosenYear();
}

void FerienView::enter() {
    if (loadedOnce_) return;  // a later opening keeps what the last load left
    // The year box offers the years of the country's own file.
    if (!yearsRead_) {
        const QString file = ferienFile(countryBox_->currentText());
        if (!file.isEmpty()) readYearsOf(file);
    }
    selectCurrentYear();
    loadChosenYear();
}

}  // namespace datolino
