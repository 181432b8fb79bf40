#include "gui/mainwindow/AppSettings.h"

#include <QDir>
#include <QStandardPaths>

namespace datolino {

QString PrepareSettingsFile() {
    const QString dir =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Datolino");
    QDir().mkpath(dir);
    return dir + QStringLiteral("/Datolino.ini");
}

}  // namespace datolino
