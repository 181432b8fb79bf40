#pragma once
#include <QString>

namespace datolino {

// The settings file's path, found as the command line finds it (PrepareSettingsPath): in
// $XDG_CONFIG_HOME/Datolino, else ~/.config/Datolino; the folder, with any missing parents, is
// made when it does not exist.
QString PrepareSettingsFile();

}  // namespace datolino
