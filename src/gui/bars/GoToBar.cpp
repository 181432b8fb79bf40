#include "gui/bars/GoToBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "gui/look/Look.h"
#include "gui/look/QtText.h"

namespace datolino {

GoToBar::GoToBar(QWidget* parent) : ViewBar(QStringLiteral("goToBar"), false, true, parent) {
    goToButton_ = look::MakeBarButton(QStringLiteral("Gehe zu..."), this);
    goToButton_->setObjectName(QStringLiteral("goToButton"));
    selectedDay_ = look::MakeBarLabel(this, /*bold=*/true);
    selectedDay_->setObjectName(QStringLiteral("selectedDay"));
    note_ = look::MakeBarLabel(this, false, Qt::AlignRight);
    note_->setObjectName(QStringLiteral("goToNote"));
    note_->setContentsMargins(0, 0, 4, 0);
    // A narrow window gives the note up before the date.
    note_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row()->addWidget(goToButton_);
    row()->addWidget(look::MakeLine(Qt::Vertical, this));
    row()->addWidget(selectedDay_, 1);
    row()->addWidget(note_, 1);
    note_->hide();
    connect(goToButton_, &QPushButton::clicked, this, &GoToBar::goToClicked);
}

void GoToBar::showDay(std::optional<Day> day) {
    if (day) selectedDay_->setText(Q(FormatDdMmYyyy(*day)));
}

void GoToBar::showNote(const QString& note, const QString& details) {
    note_->setText(note);
    note_->setToolTip(details.isEmpty() ? note : details);
    // The tooltip's reasons for those who cannot point at the note.
    note_->setAccessibleDescription(note_->toolTip());
    note_->setVisible(!note.isEmpty());
}

}  // namespace datolino
