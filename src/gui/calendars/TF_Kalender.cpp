#include "gui/calendars/TF_Kalender.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "gui/look/AnchorLayout.h"
#include "gui/look/DialogButtons.h"
#include "gui/look/Look.h"

namespace datolino {

TF_Kalender::TF_Kalender(CalendarState& state, PasswordPrompt& prompt, QWidget* parent)
    : QDialog(parent), state_(state), prompt_(prompt) {
    setObjectName(QStringLiteral("F_Kalender"));
    setWindowTitle(QStringLiteral("Kalender zeigen"));
    setFont(look::TextFont());
    auto* label1 = new QLabel(QStringLiteral("Kalender:"), this);
    cleCalendars = new QListWidget(this);
    cleCalendars->setObjectName(QStringLiteral("cleCalendars"));
    hiddenHint = new QLabel(this);
    hiddenHint->setObjectName(QStringLiteral("hiddenHint"));
    hiddenHint->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    hiddenHint->setAlignment(Qt::AlignCenter);

    const look::OkCancelButtons buttons = look::MakeOkCancelButtons(this, QStringLiteral("&Ok"),
                                                                    QStringLiteral("Abbrechen"));
    // A larger dialog gives the extra room to the list; the rows below it keep their heights.
    using A = look::AnchorLayout;
    auto* layout = new A(this, QSize(225, 265));
    layout->addWidget(label1, QRect(10, 12, 50, 16));
    layout->addWidget(cleCalendars, QRect(10, 29, 204, 163), A::GrowWidth | A::GrowHeight);
    layout->addWidget(hiddenHint, QRect(10, 200, 204, 24), A::GrowWidth | A::FollowBottom);
    layout->addWidget(buttons.ok, QRect(10, 226, 75, 30), A::FollowBottom);
    layout->addWidget(buttons.cancel, QRect(91, 226, 99, 30), A::FollowBottom);
    resize(225, 265);

    connect(cleCalendars, &QListWidget::itemChanged, this, &TF_Kalender::cleCalendarsClickCheck);
}

void TF_Kalender::SetPasswordSource(const std::vector<std::string>* adminList, std::string key) {
    adminList_ = adminList;
    key_ = std::move(key);
}

void TF_Kalender::showEvent(QShowEvent* event) {
    FillFromState();
    FormShow();
    QDialog::showEvent(event);
}

void TF_Kalender::FormShow() {
    const std::size_t n = state_.ProtectedCalendars().size();
    hiddenHint->setText(n > 0 ? QStringLiteral("Evtl. ausgeblendet: ") + QString::number(n) : QString());
}

void TF_Kalender::FillFromState() {
    filling_ = true;
    const auto& items = state_.Items();
    if (cleCalendars->count() != static_cast<int>(items.size())) {
        cleCalendars->clear();
        for (const auto& item : items) {
            auto* row = new QListWidgetItem(QString::fromStdString(item.name), cleCalendars);
            row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        }
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        QListWidgetItem* row = cleCalendars->item(static_cast<int>(i));
        row->setText(QString::fromStdString(items[i].name));
        row->setCheckState(items[i].ticked ? Qt::Checked : Qt::Unchecked);
    }
    filling_ = false;
}

void TF_Kalender::cleCalendarsClickCheck(QListWidgetItem* item) {
    if (filling_ || !item) return;
    const int row = cleCalendars->row(item);
    cleCalendars->setCurrentRow(row);
    state_.SetTicked(static_cast<std::size_t>(row), item->checkState() == Qt::Checked);
    static const std::vector<std::string> kNoAdmin;
    state_.ClickCheck(static_cast<std::size_t>(row), prompt_, adminList_ ? *adminList_ : kNoAdmin, key_);
    FillFromState();
}

}  // namespace datolino
