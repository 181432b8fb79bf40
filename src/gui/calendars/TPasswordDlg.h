#pragma once
#include <QDialog>
#include <optional>
#include <string>

#include "core/calendars/CalendarState.h"
#include "core/calendars/Password.h"

class QLabel;
class QLineEdit;

namespace datolino {

// The password prompt for one protected calendar.
class TPasswordDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPasswordDlg(QWidget* parent);

    // The typed text, taken out of the edit: the edit is cleared and its buffer overwritten.
    std::string TakePassword();

    QLabel* lbPasswInfo;
    QLabel* lbFile;
    QLineEdit* PW;
};

// Asks with a TPasswordDlg per calendar and says "Falsches Passwort" in a message box.
class DialogPasswordPrompt : public PasswordPrompt {
public:
    explicit DialogPasswordPrompt(QWidget* owner) : owner_(owner) {}
    std::optional<std::string> Ask(const std::string& calendar, const std::string& info) override;
    void WrongPassword() override;

private:
    QWidget* owner_;
};

}  // namespace datolino
