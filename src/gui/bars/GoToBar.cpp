#include "gui/bars/GoToBar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "gui/look/Fit.h"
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
    // The date keeps the room it needs, the note takes the rest.
    row()->addWidget(selectedDay_);
    row()->addWidget(note_, 1);
    note_->hide();
    note_->installEventFilter(this);
    connect(goToButton_, &QPushButton::clicked, this, &GoToBar::goToClicked);
}

void GoToBar::showDay(std::optional<Day> day) {
    if (day) selectedDay_->setText(Q(FormatDdMmYyyy(*day)));
}

void GoToBar::showNote(const QStringList& forms, const QString& details) {
    noteForms_ = forms;
    noteForms_.removeAll(QString());
    const QString note = noteForms_.isEmpty() ? QString() : noteForms_.constFirst();
    note_->setToolTip(details.isEmpty() ? note : details);
    // The tooltip's reasons for those who cannot point at the note.
    note_->setAccessibleDescription(note_->toolTip());
    note_->setVisible(!note.isEmpty());
    fitNote();
}

bool GoToBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == note_ && event->type() == QEvent::Resize) fitNote();
    return ViewBar::eventFilter(watched, event);
}

void GoToBar::fitNote() {
    if (noteForms_.isEmpty()) {
        note_->clear();
        return;
    }
    const QMargins margins = note_->contentsMargins();
    note_->setText(look::FittingText(noteForms_, QFontMetrics(note_->font()),
                                     note_->width() - margins.left() - margins.right()));
}

}  // namespace datolino
