#include "gui/mainwindow/AppSettings.h"

#include "core/settings/Settings.h"

namespace datolino {

QString PrepareSettingsFile() { return QString::fromStdString(PrepareSettingsPath().string()); }

}  // namespace datolino
