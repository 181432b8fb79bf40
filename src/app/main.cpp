#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTimer>

#include "app/Look.h"
#include "app/TFMain.h"

namespace {

// $XDG_CONFIG_HOME/Datolino/Datolino.ini; the folder is made when it is missing.
QString SettingsFilePath() {
    const QString dir =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Datolino");
    QDir().mkpath(dir);
    return dir + QStringLiteral("/Datolino.ini");
}

}  // namespace

int main(int argc, char** argv) {
    const QString settingsFile = SettingsFilePath();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Datolino"));
    QApplication::setApplicationDisplayName(QStringLiteral("Datolino"));
    QApplication::setWindowIcon(datolino::look::AppIcon());
    QApplication::setFont(datolino::look::TextFont());

    datolino::TFMain window(settingsFile);
    window.show();
    // A file handed over by the desktop opens as the open command would open it.
    const QStringList args = QApplication::arguments();
    if (args.size() > 1) {
        const QString file = args.at(1);
        QTimer::singleShot(0, &window, [&window, file] { window.OpenFileGuarded(file); });
    }
    return QApplication::exec();
}
