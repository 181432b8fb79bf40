#include "gui/calendars/TF_Kalender.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "gui/look/Look.h"

namespace datolino {

TF_Kalender::TF_Kalender(CalendarState& state, PasswordPrompt& prompt, QWidget* parent)
    : QDialog(parent), state_(state), prompt_(prompt) {
    setObjectName(QStringLiteral("F_Kalender"));
    setWindowTitle(QStringLiteral("Kalender zeigen"));
    setFont(look::TextFont());
    resize(225, 265);

    auto* label1 = new QLabel(QStringLiteral("Kalender:"), this);
    cleCalendars = new QListWidget(this);
    cleCalendars->setObjectName(QStringLiteral("cleCalendars"));
    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setFixedHeight(24);
    Panel1->setAlignment(Qt::AlignCenter);

    QHBoxLayout* buttons = look::MakeOkCancelRow(this, QStringLiteral("&Ok"), QStringLiteral("Abbrechen"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 8);
    layout->addWidget(label1);
    layout->addWidget(cleCalendars, 1);
    layout->addWidget(Panel1);
    layout->addLayout(buttons);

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
    Panel1->setText(n > 0 ? QStringLiteral("Evtl. ausgeblendet: ") + QString::number(n) : QString());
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
