#pragma once

class QCoreApplication;

namespace datolino::look {

// Qt's own texts (file dialog, shortcut names, context menus, message box buttons) in German and
// German dates and numbers, whatever the system's locale is. The translations come from Qt's
// translation folder (Debian: qt6-translations-l10n); without them Qt's English texts remain.
// Returns whether the translations were found.
bool InstallGermanTexts(QCoreApplication& app);

}  // namespace datolino::look
