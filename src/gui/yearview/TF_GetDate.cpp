#include "gui/yearview/TF_GetDate.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

#include "gui/look/Look.h"

namespace datolino {

TF_GetDate::TF_GetDate(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_GetDate"));
    setWindowTitle(QStringLiteral("F_GetDate"));
    setFont(look::TextFont());
    resize(240, 248);

    cal = new QCalendarWidget(this);
    cal->setObjectName(QStringLiteral("cal"));
    cal->setLocale(QLocale(QLocale::German, QLocale::Germany));
    cal->setFirstDayOfWeek(Qt::Monday);
    cal->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    cal->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    cal->setGridVisible(false);
    // Only years the program can show: 1 to 9999.
    cal->setDateRange(QDate(1, 1, 1), QDate(9999, 12, 31));
    cal->setSelectedDate(QDate(2010, 12, 11));
    cal->setMinimumSize(198, 160);

    QHBoxLayout* buttons = look::MakeOkCancelRow(this, QStringLiteral("&Ok"), QStringLiteral("Abbrechen"));
    connect(cal, &QCalendarWidget::activated, this, &QDialog::accept);

    buttons->insertStretch(0);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 16, 8, 8);
    layout->addWidget(cal, 1, Qt::AlignHCenter);  // centred, as the layout asks
    layout->addLayout(buttons);
}

QDate TF_GetDate::Chosen() const { return cal->selectedDate(); }

}  // namespace datolino
