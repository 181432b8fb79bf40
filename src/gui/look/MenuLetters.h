#pragma once
#include <QStringList>

namespace datolino::look {

// Names with an underlined letter each ("&Bayern"), every letter another where the names allow:
// the first letter of a word where it is free, else the first free letter of the name.
QStringList WithMenuLetters(const QStringList& names);

}  // namespace datolino::look
