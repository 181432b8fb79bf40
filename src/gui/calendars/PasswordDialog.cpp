#include "core/calendars/Password.h"
#include "gui/calendars/PasswordDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>

#include "gui/look/AnchorLayout.h"
#include "gui/look/DialogButtons.h"
#include "gui/look/Look.h"
#include "gui/look/QtText.h"
#include "gui/look/SecretEdit.h"
#include "gui/look/Zoom.h"

namespace datolino {
namespace {

// A small padlock, drawn rather than shipped as a picture.
QPixmap Padlock() {
    const int size = look::Px(32);
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.scale(size / 32.0, size / 32.0);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 3));
    p.drawArc(QRect(9, 3, 14, 18), 0, 180 * 16);
    p.drawLine(9, 12, 9, 15);
    p.drawLine(23, 12, 23, 15);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xD4, 0xA0, 0x17));
    p.drawRoundedRect(QRect(5, 14, 22, 16), 3, 3);
    p.setBrush(Qt::black);
    p.drawEllipse(QRect(14, 19, 4, 4));
    return pixmap;
}

}  // namespace

PasswordDialog::PasswordDialog(const QString& info, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("passwordDialog"));
    setWindowTitle(QStringLiteral("Datolino - Passwortabfrage"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setFont(look::TextFont());

    auto* image = new QLabel(this);
    image->setPixmap(Padlock());
    auto* heading = new QLabel(QStringLiteral("Passwort eingeben:"), this);

    passwordEdit_ = look::MakeSecretEdit(this);
    passwordEdit_->setObjectName(QStringLiteral("passwordEdit"));

    infoLabel_ = new QLabel(info, this);
    infoLabel_->setObjectName(QStringLiteral("passwordInfo"));
    infoLabel_->setWordWrap(true);
    infoLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette navy = infoLabel_->palette();
    navy.setColor(QPalette::WindowText, look::Ink(navy, look::kNavy, navy.color(QPalette::Window)));
    infoLabel_->setPalette(navy);
    // The prompt's own text leaves no room for this; nobody should take the lock for more than it is.
    const QString onlyHidden = QStringLiteral(
        "Der Passwortschutz blendet die Einträge des Kalenders nur in Datolino aus. In der Datei stehen "
        "sie als lesbarer Text, das Passwort ist nur verwürfelt: für Geheimnisse taugt er nicht.");
    infoLabel_->setToolTip(onlyHidden);
    image->setToolTip(onlyHidden);
    fileLabel_ = new QLabel(this);
    fileLabel_->setObjectName(QStringLiteral("fileLabel"));
    fileLabel_->setWordWrap(true);

    const look::OkCancelButtons buttons = look::MakeOkCancelButtons(this, QStringLiteral("OK"),
                                                                    QStringLiteral("Abbruch"));
    // A dialog border: the prompt keeps its size.
    auto* layout = new look::AnchorLayout(this, QSize(238, 206));
    layout->addWidget(image, QRect(16, 16, 32, 32));
    layout->addWidget(heading, QRect(64, 24, 103, 16));
    layout->addWidget(passwordEdit_, QRect(16, 56, 209, 23));
    layout->addWidget(infoLabel_, QRect(16, 88, 207, 56));
    layout->addWidget(fileLabel_, QRect(16, 144, 201, 16));
    layout->addWidget(buttons.ok, QRect(16, 168, 100, 27));
    layout->addWidget(buttons.cancel, QRect(122, 168, 103, 27));
    setFixedSize(look::Px(QSize(238, 206)));
    passwordEdit_->setFocus();
}

std::string PasswordDialog::takePassword() { return look::TakeSecret(*passwordEdit_); }

std::optional<std::string> DialogPasswordPrompt::Ask(const std::string& calendar, const std::string& info) {
    (void)calendar;
    PasswordDialog dialog(Q(info), owner_);
    const bool ok = dialog.exec() == QDialog::Accepted;
    std::string typed = dialog.takePassword();  // also clears the edit after a cancel
    if (!ok) {
        WipeSecret(typed);
        return std::nullopt;
    }
    return typed;
}

void DialogPasswordPrompt::WrongPassword() {
    QMessageBox::warning(owner_, QStringLiteral("Datolino"), QStringLiteral("Falsches Passwort"));
}

}  // namespace datolino
