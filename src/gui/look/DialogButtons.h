#pragma once
#include <QString>

class QDialog;
class QPushButton;

namespace datolino::look {

struct OkCancelButtons {
    QPushButton* ok;
    QPushButton* cancel;
};

// The OK and cancel buttons of a dialog ("okButton", "cancelButton") with the style's OK and cancel
// glyphs, wired to accept and reject; OK is the default button, cancel answers Escape (as any
// dialog's reject does). The caller places them.
OkCancelButtons MakeOkCancelButtons(QDialog* dialog, const QString& okText, const QString& cancelText);

}  // namespace datolino::look
