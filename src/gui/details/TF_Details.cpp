#include "gui/details/TF_Details.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "gui/look/Look.h"
#include "core/yearlist/DayDetails.h"

namespace datolino {

TF_Details::TF_Details(const QString& dateText, const std::vector<std::uint32_t>& records, const LineList& dates,
                       HolidayTable& holidays, QWidget* parent)
    : QDialog(parent), dates_(dates), holidays_(holidays) {
    setObjectName(QStringLiteral("TF_Details"));
    setWindowTitle(QStringLiteral("Details"));
    resize(210, 268);
    setFont(look::TextFont());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    pnDate = look::MakeBarLabel(this, /*bold=*/true);
    pnDate->setObjectName(QStringLiteral("pnDate"));
    pnDate->setFixedHeight(19);
    pnDate->setText(dateText);
    layout->addWidget(pnDate);
    layout->addWidget(look::MakeLine(Qt::Horizontal, this));

    lbDates = new QListWidget(this);
    lbDates->setObjectName(QStringLiteral("lbDates"));
    lbDates->setFixedHeight(48);
    lbDates->setFrameShape(QFrame::NoFrame);
    lbDates->setUniformItemSizes(true);
    for (std::uint32_t id : records) {
        auto* item = new QListWidgetItem(
            id < dates.size() ? QString::fromStdString(DetailsItemText(dates[id])) : QString(), lbDates);
        item->setData(Qt::UserRole, id);
        item->setSizeHint(QSize(0, 16));
    }
    layout->addWidget(lbDates);
    layout->addWidget(look::MakeLine(Qt::Horizontal, this));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(Memo1, 1);

    connect(lbDates, &QListWidget::currentRowChanged, this, [this] { lbDatesClick(); });
}

void TF_Details::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TF_Details::FormShow() {
    if (lbDates->count() > 0 && lbDates->currentRow() != 0)
        lbDates->setCurrentRow(0);  // runs lbDatesClick through the selection change
    else
        lbDatesClick();
}

void TF_Details::lbDatesClick() {
    std::optional<std::size_t> record;
    if (QListWidgetItem* item = lbDates->currentItem()) record = item->data(Qt::UserRole).toUInt();
    const auto lines = DetailsLines(dates_, record, pnDate->text().toStdString(), holidays_);
    QStringList text;
    for (const std::string& line : lines) text << QString::fromStdString(line);
    Memo1->setPlainText(text.join(QLatin1Char('\n')));
}

}  // namespace datolino
