#include "gui/look/DialogButtons.h"

#include <QDialog>
#include <QPushButton>
#include <QStyle>

namespace datolino::look {

OkCancelButtons MakeOkCancelButtons(QDialog* dialog, const QString& okText, const QString& cancelText) {
    auto* ok = new QPushButton(dialog->style()->standardIcon(QStyle::SP_DialogOkButton), okText, dialog);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(dialog->style()->standardIcon(QStyle::SP_DialogCancelButton), cancelText, dialog);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return {ok, cancel};
}

}  // namespace datolino::look
