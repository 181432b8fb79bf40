/*
 * Builds the dialog for opening a calendar on a server on a 240×214 design grid through
 * AnchorLayout and fills the address list from the recent addresses. The Ok button is enabled only
 * while the trimmed address is not empty. Choosing a listed address, or the first one at
 * construction, fills in its user and the password the secret store keeps for that address and
 * user. After exec the caller reads address, user and rememberPassword and takes the password with
 * takePassword; the destructor clears the password edit.
 */
#include "gui/net/NetOpenDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/calendars/Password.h"
#include "gui/look/AnchorLayout.h"
#include "gui/look/DialogButtons.h"
#include "gui/look/Fit.h"
#include "gui/look/Look.h"
#include "gui/look/QtText.h"
#include "gui/look/SecretEdit.h"
#include "gui/look/Zoom.h"
#include "net/SecretStore.h"

namespace datolino {

NetOpenDialog::NetOpenDialog(std::vector<RecentAddress> recent, QWidget* parent)
    : QDialog(parent), recent_(std::move(recent)) {
    setObjectName(QStringLiteral("netOpenDialog"));
    setWindowTitle(QStringLiteral("Kalender im Netz öffnen"));
    setFont(look::TextFont());

    auto* addressLabel = new QLabel(QStringLiteral("&Adresse:"), this);
    addressBox_ = new QComboBox(this);
    addressBox_->setObjectName(QStringLiteral("addressBox"));
    addressBox_->setEditable(true);
    // A typed address is never added, so list indices stay aligned with recent_, which
    // recentChosen indexes by.
    addressBox_->setInsertPolicy(QComboBox::NoInsert);
    addressBox_->setAccessibleName(QStringLiteral("Adresse"));
    addressBox_->setToolTip(QStringLiteral("https://… eines CalDAV-Kontos oder -Kalenders, webcal://… eines Abonnements"));
    // Item i is recent_[i].
    for (const RecentAddress& one : recent_) addressBox_->addItem(Q(one.address));
    addressLabel->setBuddy(addressBox_);

    auto* userLabel = new QLabel(QStringLiteral("&Benutzer:"), this);
    userEdit_ = new QLineEdit(this);
    userEdit_->setObjectName(QStringLiteral("userEdit"));
    userEdit_->setAccessibleName(QStringLiteral("Benutzer"));
    userLabel->setBuddy(userEdit_);

    auto* passwordLabel = new QLabel(QStringLiteral("&Passwort:"), this);
    passwordEdit_ = look::MakeSecretEdit(this);
    passwordEdit_->setObjectName(QStringLiteral("passwordEdit"));
    passwordEdit_->setAccessibleName(QStringLiteral("Passwort"));
    passwordLabel->setBuddy(passwordEdit_);

    rememberBox_ = new QCheckBox(QStringLiteral("Passwort &merken"), this);
    rememberBox_->setObjectName(QStringLiteral("rememberBox"));
    rememberBox_->setAccessibleName(QStringLiteral("Passwort merken"));

    const look::OkCancelButtons buttons = look::MakeOkCancelButtons(this, QStringLiteral("&Ok"),
                                                                    QStringLiteral("Abbrechen"));
    buttons.ok->setAccessibleName(QStringLiteral("Ok"));
    buttons.cancel->setAccessibleName(QStringLiteral("Abbrechen"));
    // The address is trimmed, so spaces alone leave Ok disabled.
    const auto okWhenAddressGiven = [this, ok = buttons.ok] { ok->setEnabled(!address().isEmpty()); };
    connect(addressBox_, &QComboBox::editTextChanged, this, okWhenAddressGiven);

    using A = look::AnchorLayout;
    // Same design size as the resize below; all rects are in these unscaled units.
    auto* layout = new A(this, QSize(240, 214));
    layout->addWidget(addressLabel, QRect(10, 10, 100, 16));
    layout->addWidget(addressBox_, QRect(10, 27, 220, 23), A::GrowWidth);
    layout->addWidget(userLabel, QRect(10, 56, 100, 16));
    layout->addWidget(userEdit_, QRect(10, 73, 220, 23), A::GrowWidth);
    layout->addWidget(passwordLabel, QRect(10, 102, 100, 16));
    layout->addWidget(passwordEdit_, QRect(10, 119, 220, 23), A::GrowWidth);
    layout->addWidget(rememberBox_, QRect(10, 148, 220, 20), A::GrowWidth);
    layout->addWidget(buttons.ok, QRect(10, 176, 75, 30), A::FollowBottom);
    layout->addWidget(buttons.cancel, QRect(91, 176, 99, 30), A::FollowBottom);
    setTabOrder(addressBox_, userEdit_);
    setTabOrder(userEdit_, passwordEdit_);
    setTabOrder(passwordEdit_, rememberBox_);
    setTabOrder(rememberBox_, buttons.ok);
    setTabOrder(buttons.ok, buttons.cancel);
    // The design size is scaled by look::Px and passed through look::OnScreen before resizing.
    resize(look::OnScreen(this, look::Px(QSize(240, 214))));

    connect(addressBox_, &QComboBox::currentIndexChanged, this, &NetOpenDialog::recentChosen);
    // Called by hand because the first item became current while the items were added, before this
    // connect, so no signal reached recentChosen for it.
    recentChosen(addressBox_->currentIndex());
    // Sets the initial state; afterwards only edits of the text update it.
    okWhenAddressGiven();
    addressBox_->setFocus();
}

// Clears the typed password before the widgets go.
NetOpenDialog::~NetOpenDialog() { passwordEdit_->clear(); }

void NetOpenDialog::presetAddress(const QString& address) {
    const int index = addressBox_->findText(address);
    if (index >= 0) {
        // Emits currentIndexChanged when the index differs, which fills the user and the kept
        // password; the same index was already filled in the constructor.
        addressBox_->setCurrentIndex(index);
    } else {
        // Index -1 makes recentChosen return at once; the fields are cleared by hand so the last
        // chosen account's password does not go with an unknown address.
        addressBox_->setCurrentIndex(-1);
        addressBox_->setEditText(address);
        userEdit_->clear();
        passwordEdit_->clear();
        rememberBox_->setChecked(false);
    }
}

void NetOpenDialog::recentChosen(int index) {
    // -1 when no item is current, and any index past recent_, leave the fields as they are.
    if (index < 0 || static_cast<std::size_t>(index) >= recent_.size()) return;
    const RecentAddress& chosen = recent_[static_cast<std::size_t>(index)];
    userEdit_->setText(Q(chosen.user));
    std::optional<std::string> kept = net::RememberedPassword(chosen.address, chosen.user);
    passwordEdit_->setText(kept ? Q(*kept) : QString());
    rememberBox_->setChecked(kept.has_value());
    // The copy is wiped once its text is in the edit; with nothing kept there is nothing to wipe.
    if (kept) WipeSecret(*kept);
}

// For an editable combo box this is the typed text, listed or not.
QString NetOpenDialog::address() const { return addressBox_->currentText().trimmed(); }

QString NetOpenDialog::user() const { return userEdit_->text().trimmed(); }

bool NetOpenDialog::rememberPassword() const { return rememberBox_->isChecked(); }

std::string NetOpenDialog::takePassword() { return look::TakeSecret(*passwordEdit_); }

}  // namespace datolino
