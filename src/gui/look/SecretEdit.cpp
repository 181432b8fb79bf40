#include "gui/look/SecretEdit.h"

#include <QLineEdit>

namespace datolino::look {

QLineEdit* MakeSecretEdit(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // "*"
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    return edit;
}

std::string TakeSecret(QLineEdit& edit) {
    QString text = edit.text();
    QByteArray utf8 = text.toUtf8();
    std::string secret(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    utf8.fill('\0');
    text.fill(QChar(u'\0'));
    text.clear();
    edit.clear();
    return secret;
}

}  // namespace datolino::look
