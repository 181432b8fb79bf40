#include <QApplication>
#include <QTimer>

#include "gui/mainwindow/AppSettings.h"
#include "gui/look/GermanTexts.h"
#include "gui/look/Look.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/net/NetCalendarSource.h"
#include "net/Address.h"
#include "gui/startup/FirstPaintProbe.h"

int main(int argc, char** argv) {
    const QString settingsFile = datolino::PrepareSettingsFile();
    datolino::look::PreferGermanSystemDates();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Datolino"));
    datolino::look::InstallGermanTexts(app);
    QApplication::setWindowIcon(datolino::look::AppIcon());
    QApplication::setFont(datolino::look::TextFont());

    datolino::MainWindow window(settingsFile);
    window.show();
    const auto probe = datolino::FirstPaintProbe::fromEnvironment(&window);
    // A file handed over by the desktop opens as the open command would open it.
    const QStringList args = QApplication::arguments();
    if (args.size() > 1) {
        const QString file = args.at(1);
        QTimer::singleShot(0, &window, [&window, file, &probe] {
            // An address opens as Datei → "Kalender im Netz öffnen..." would, the dialog at it.
            if (datolino::net::LooksLikeAddress(file.toStdString()))
                window.netCalendar().openFromDialog(file);
            else
                window.openFileGuarded(file);
            if (probe) probe->arm();
        });
    } else if (probe) {
        probe->arm();
    }
    return QApplication::exec();
}
