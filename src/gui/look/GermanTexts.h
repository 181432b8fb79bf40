#pragma once

class QCoreApplication;

namespace datolino::look {

// Qt's own texts (file dialog, shortcut names, context menus, message box buttons) in German and
// German dates and numbers, whatever the system's locale is. The translations come from Qt's
// translation folder (Debian: qt6-translations-l10n); without them Qt's English texts remain.
// Returns whether the translations were found.
bool InstallGermanTexts(QCoreApplication& app);

// Before the application exists: the dates Qt takes from the system's locale (the open dialog's
// file list) are German as well. Only the time category changes, so numbers read and written by
// the C library keep the system's rules.
void PreferGermanSystemDates();

}  // namespace datolino::look
