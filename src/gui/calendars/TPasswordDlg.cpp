#include "gui/calendars/TPasswordDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>

#include "gui/look/Look.h"

namespace datolino {
namespace {

// A small padlock, drawn rather than shipped as a picture.
QPixmap Padlock() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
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

void OverwriteAndClear(QString& text) {
    text.fill(QChar(u'\0'));
    text.clear();
}

}  // namespace

TPasswordDlg::TPasswordDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PasswordDlg"));
    setWindowTitle(QStringLiteral("Datolino - Passwortabfrage"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setFont(look::TextFont());
    resize(238, 206);

    auto* image = new QLabel(this);
    image->setPixmap(Padlock());
    auto* label1 = new QLabel(QStringLiteral("Passwort eingeben:"), this);

    PW = new QLineEdit(this);
    PW->setObjectName(QStringLiteral("PW"));
    PW->setEchoMode(QLineEdit::Password);
    PW->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // "*"
    PW->setAttribute(Qt::WA_InputMethodEnabled, false);

    lbPasswInfo = new QLabel(this);
    lbPasswInfo->setObjectName(QStringLiteral("lbPasswInfo"));
    lbPasswInfo->setWordWrap(true);
    lbPasswInfo->setMinimumHeight(56);
    lbPasswInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette navy = lbPasswInfo->palette();
    navy.setColor(QPalette::WindowText, look::kNavy);
    lbPasswInfo->setPalette(navy);
    lbFile = new QLabel(this);
    lbFile->setObjectName(QStringLiteral("lbFile"));
    lbFile->setWordWrap(true);

    QHBoxLayout* buttons = look::MakeOkCancelRow(this, QStringLiteral("OK"), QStringLiteral("Abbruch"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(image, 0, 0);
    layout->addWidget(label1, 0, 1);
    layout->addWidget(PW, 1, 0, 1, 2);
    layout->addWidget(lbPasswInfo, 2, 0, 1, 2);
    layout->addWidget(lbFile, 3, 0, 1, 2);
    layout->addLayout(buttons, 4, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    PW->setFocus();
}

std::string TPasswordDlg::TakePassword() {
    QString text = PW->text();
    QByteArray utf8 = text.toUtf8();
    std::string password(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    utf8.fill('\0');
    OverwriteAndClear(text);
    PW->clear();
    return password;
}

std::optional<std::string> DialogPasswordPrompt::Ask(const std::string& calendar, const std::string& info) {
    (void)calendar;
    TPasswordDlg dialog(owner_);
    dialog.lbPasswInfo->setText(QString::fromStdString(info));
    dialog.lbFile->clear();
    const bool ok = dialog.exec() == QDialog::Accepted;
    std::string typed = dialog.TakePassword();  // also clears the edit after a cancel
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
