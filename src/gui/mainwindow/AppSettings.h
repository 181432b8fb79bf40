#pragma once
#include <QString>

namespace datolino {

// The settings file's path in the per-user configuration folder ($XDG_CONFIG_HOME/Datolino on
// Linux); the folder, with any missing parents, is made when it does not exist. The file itself
// is only ever read.
QString PrepareSettingsFile();

}  // namespace datolino
