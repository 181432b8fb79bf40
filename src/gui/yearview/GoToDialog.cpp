#include "gui/yearview/GoToDialog.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

#include "core/dates/Date.h"
#include "gui/look/AnchorLayout.h"
#include "gui/look/DialogButtons.h"
#include "gui/look/Fit.h"
#include "gui/look/Look.h"
#include "gui/look/QtText.h"
#include "gui/look/Zoom.h"

namespace datolino {

GoToDialog::GoToDialog(QWidget* parent, std::optional<Day> start) : QDialog(parent) {
    setObjectName(QStringLiteral("goToDialog"));
    setWindowTitle(QStringLiteral("Gehe zu"));
    setFont(look::TextFont());

    calendar_ = new QCalendarWidget(this);
    calendar_->setObjectName(QStringLiteral("calendar"));
    calendar_->setLocale(QLocale(QLocale::German, QLocale::Germany));
    calendar_->setFirstDayOfWeek(Qt::Monday);
    calendar_->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    calendar_->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    calendar_->setGridVisible(false);
    look::MakeWeekendsReadable(calendar_);
    // Only years the program can show.
    calendar_->setDateRange(QDate(kFirstYear, 1, 1), QDate(kLastYear, 12, 31));
    calendar_->setSelectedDate(start ? ToQDate(*start) : QDate::currentDate());
    connect(calendar_, &QCalendarWidget::activated, this, &QDialog::accept);

    // The year typed into the calendar's heading only turns its page; the dialog makes it the
    // chosen date's year when the editor closes (Return, Tab, a click elsewhere).
    yearEdit_ = calendar_->findChild<QSpinBox*>(QStringLiteral("qt_calendar_yearedit"));
    if (yearEdit_) yearEdit_->installEventFilter(this);

    // A distant year by the keyboard alone: typed into a field of its own, in the Tab order.
    auto* yearLabel = new QLabel(QStringLiteral("&Jahr:"), this);
    yearField_ = new QSpinBox(this);
    yearField_->setObjectName(QStringLiteral("yearField"));
    yearField_->setRange(kFirstYear, kLastYear);
    yearField_->setKeyboardTracking(false);  // a year counts once it is typed whole
    yearField_->setValue(calendar_->selectedDate().year());
    yearLabel->setBuddy(yearField_);
    connect(yearField_, &QSpinBox::valueChanged, this, [this](int year) { goToYear(year); });
    connect(calendar_, &QCalendarWidget::selectionChanged, this, [this] {
        const QSignalBlocker block(yearField_);
        yearField_->setValue(calendar_->selectedDate().year());
    });

    const look::OkCancelButtons buttons = look::MakeOkCancelButtons(this, QStringLiteral("&Ok"),
                                                                    QStringLiteral("Abbrechen"));
    // The calendar stays centred: (240 - 198) / 2 = 21 at the start size, growing on both sides.
    using A = look::AnchorLayout;
    auto* layout = new A(this, QSize(240, 272));
    layout->addWidget(calendar_, QRect(21, 16, 198, 160), A::GrowWidth | A::GrowHeight);
    layout->addWidget(yearLabel, QRect(21, 184, 40, 20), A::FollowBottom);
    layout->addWidget(yearField_, QRect(61, 182, 80, 24), A::FollowBottom);
    layout->addWidget(buttons.ok, QRect(20, 221, 75, 30), A::FollowBottom);
    layout->addWidget(buttons.cancel, QRect(101, 221, 99, 30), A::FollowBottom);
    setTabOrder(calendar_, yearField_);
    setTabOrder(yearField_, buttons.ok);
    setTabOrder(buttons.ok, buttons.cancel);
    resize(look::OnScreen(this, look::Px(QSize(240, 272))));
}

void GoToDialog::goToYear(int year) {
    if (year < kFirstYear || year > kLastYear) return;
    const QDate chosen = calendar_->selectedDate();
    const int day = std::min(chosen.day(), QDate(year, chosen.month(), 1).daysInMonth());
    calendar_->setSelectedDate(QDate(year, chosen.month(), day));
}

Day GoToDialog::chosen() const { return ToDay(calendar_->selectedDate()); }

bool GoToDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == yearEdit_) {
        if (event->type() == QEvent::Show)
            yearAtEditStart_ = yearEdit_->value();
        else if (event->type() == QEvent::Hide)
            takeTypedYear();
    }
    return QDialog::eventFilter(watched, event);
}

void GoToDialog::takeTypedYear() {
    // Escape puts the editor back to the year it opened with: then nothing was typed.
    bool ok = false;
    const int year = yearEdit_->text().toInt(&ok);
    if (!ok || year == yearAtEditStart_) return;
    goToYear(year);
}

}  // namespace datolino
