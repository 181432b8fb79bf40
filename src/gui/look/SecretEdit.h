#pragma once
#include <string>

class QLineEdit;
class QWidget;

namespace datolino::look {

// A line edit for a password: the characters hidden as "*", no input method that could keep them.
QLineEdit* MakeSecretEdit(QWidget* parent);

// The typed text, taken out of Edit: the edit is cleared and the copies made on the way overwritten.
std::string TakeSecret(QLineEdit& edit);

}  // namespace datolino::look
