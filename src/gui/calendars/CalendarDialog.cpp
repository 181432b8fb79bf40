#include "gui/calendars/CalendarDialog.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "core/opened/OpenedCalendar.h"
#include "gui/look/AnchorLayout.h"
#include "gui/look/DialogButtons.h"
#include "gui/look/Fit.h"
#include "gui/look/Look.h"
#include "gui/look/QtText.h"
#include "gui/look/Zoom.h"

namespace datolino {

CalendarDialog::CalendarDialog(OpenedCalendar& calendar, PasswordPrompt& prompt, QWidget* parent)
    : QDialog(parent), calendar_(calendar), prompt_(prompt) {
    setObjectName(QStringLiteral("calendarDialog"));
    setWindowTitle(QStringLiteral("Kalender zeigen"));
    look::OnZoom(this, [this] {
        setFont(look::TextFont());
        resize(look::OnScreen(this, look::Px(QSize(225, 265))));
    });
    auto* heading = new QLabel(QStringLiteral("Kalender:"), this);
    calendarList_ = new QListWidget(this);
    calendarList_->setObjectName(QStringLiteral("calendarList"));
    heading->setBuddy(calendarList_);  // the list's name for a screen reader
    hiddenHint_ = new QLabel(this);
    hiddenHint_->setObjectName(QStringLiteral("hiddenHint"));
    hiddenHint_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    hiddenHint_->setAlignment(Qt::AlignCenter);

    const look::OkCancelButtons buttons = look::MakeOkCancelButtons(this, QStringLiteral("&Ok"),
                                                                    QStringLiteral("Abbrechen"));
    // A larger dialog gives the extra room to the list; the rows below it keep their heights.
    using A = look::AnchorLayout;
    auto* layout = new A(this, QSize(225, 265));
    layout->addWidget(heading, QRect(10, 12, 50, 16));
    layout->addWidget(calendarList_, QRect(10, 29, 204, 163), A::GrowWidth | A::GrowHeight);
    layout->addWidget(hiddenHint_, QRect(10, 200, 204, 24), A::GrowWidth | A::FollowBottom);
    layout->addWidget(buttons.ok, QRect(10, 226, 75, 30), A::FollowBottom);
    layout->addWidget(buttons.cancel, QRect(91, 226, 99, 30), A::FollowBottom);

    connect(calendarList_, &QListWidget::itemChanged, this, &CalendarDialog::tickChanged);
}

void CalendarDialog::showEvent(QShowEvent* event) {
    fillFromSelection();
    showHiddenHint();
    QDialog::showEvent(event);
}

void CalendarDialog::showHiddenHint() {
    const std::size_t n = calendar_.Calendars().ProtectedCalendars().size();
    hiddenHint_->setText(n > 0 ? QStringLiteral("Evtl. ausgeblendet: ") + QString::number(n) : QString());
}

void CalendarDialog::fillFromSelection() {
    filling_ = true;
    const auto& items = calendar_.Calendars().Items();
    if (calendarList_->count() != static_cast<int>(items.size())) {
        calendarList_->clear();
        for (const auto& item : items) {
            auto* row = new QListWidgetItem(Q(item.name), calendarList_);
            row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        }
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        QListWidgetItem* row = calendarList_->item(static_cast<int>(i));
        row->setText(Q(items[i].name));
        row->setCheckState(items[i].ticked ? Qt::Checked : Qt::Unchecked);
    }
    filling_ = false;
}

void CalendarDialog::tickChanged(QListWidgetItem* item) {
    if (filling_ || !item) return;
    const int row = calendarList_->row(item);
    calendarList_->setCurrentRow(row);
    calendar_.ClickCheck(static_cast<std::size_t>(row), item->checkState() == Qt::Checked, prompt_);
    fillFromSelection();
}

}  // namespace datolino
