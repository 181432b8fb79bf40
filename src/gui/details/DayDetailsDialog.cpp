#include "gui/details/DayDetailsDialog.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "core/opened/OpenedCalendar.h"
#include "gui/look/Fit.h"
#include "gui/look/Look.h"
#include "gui/look/QtText.h"
#include "gui/look/Zoom.h"

namespace datolino {

DayDetailsDialog::DayDetailsDialog(const OpenedCalendar& calendar, DetailsDay day,
                                   const std::vector<DayEntry>& entries, QWidget* parent)
    : QDialog(parent), calendar_(calendar), day_(std::move(day)) {
    setObjectName(QStringLiteral("dayDetailsDialog"));
    setWindowTitle(QStringLiteral("Details"));
    resize(look::OnScreen(this, look::Px(QSize(210, 268))));
    setFont(look::TextFont());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    dateLabel_ = look::MakeBarLabel(this, /*bold=*/true);
    dateLabel_->setObjectName(QStringLiteral("dateLabel"));
    dateLabel_->setFixedHeight(look::Px(19));
    dateLabel_->setText(Q(day_.header));
    layout->addWidget(dateLabel_);
    layout->addWidget(look::MakeLine(Qt::Horizontal, this));

    entryList_ = new QListWidget(this);
    entryList_->setObjectName(QStringLiteral("entryList"));
    entryList_->setAccessibleName(QStringLiteral("Einträge"));
    entryList_->setFixedHeight(look::Px(48));
    entryList_->setFrameShape(QFrame::NoFrame);
    entryList_->setUniformItemSizes(true);
    for (const DayEntry& entry : entries) {
        auto* item = new QListWidgetItem(Q(DetailsItemText(calendar_, entry.record, entry.minute)), entryList_);
        item->setData(Qt::UserRole, entry.record);
        item->setSizeHint(QSize(0, look::Px(16)));
    }
    layout->addWidget(entryList_);
    layout->addWidget(look::MakeLine(Qt::Horizontal, this));

    detailsText_ = new QPlainTextEdit(this);
    detailsText_->setObjectName(QStringLiteral("detailsText"));
    detailsText_->setReadOnly(true);
    detailsText_->setFrameShape(QFrame::NoFrame);
    detailsText_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(detailsText_, 1);

    connect(entryList_, &QListWidget::currentRowChanged, this, [this] { showChosenEntry(); });
}

void DayDetailsDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    showFirstEntry();
}

void DayDetailsDialog::showFirstEntry() {
    if (entryList_->count() > 0 && entryList_->currentRow() != 0)
        entryList_->setCurrentRow(0);  // shows the entry through the selection change
    else
        showChosenEntry();
}

void DayDetailsDialog::showChosenEntry() {
    std::optional<std::uint32_t> record;
    if (QListWidgetItem* item = entryList_->currentItem()) record = item->data(Qt::UserRole).toUInt();
    QStringList text;
    for (const std::string& line : DetailsLines(calendar_, record, day_.day)) text << Q(line);
    detailsText_->setPlainText(text.join(QLatin1Char('\n')));
}

}  // namespace datolino
