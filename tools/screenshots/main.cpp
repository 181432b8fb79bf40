// Renders the windows of the program with the example file into PNG files for the documentation:
// screenshots <example.dbdat> <output folder>. Run it under Xvfb (or any display) so that the
// fonts and the style are those a user sees.
#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTimer>

#include "gui/look/Look.h"
#include "gui/lists/SearchView.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/session/WindowSession.h"
#include "gui/yearview/YearView.h"

namespace {

void Save(QWidget* widget, const QString& dir, const QString& name) {
    widget->show();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    widget->grab().save(dir + QLatin1Char('/') + name);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setFont(datolino::look::TextFont());
    if (argc < 3) return 2;
    const QString file = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(out);

    datolino::MainWindow window(out + QStringLiteral("/keine-einstellungen.ini"));
    window.session().setClock([] { return QDateTime(QDate(2026, 12, 13), QTime(18, 5)); });
    window.resize(240, 320);
    window.show();
    window.openFile(file);
    window.updateTodayLine();
    Save(&window, out, QStringLiteral("jahresansicht.png"));

    // The dialogs are modal: each is grabbed from inside its own loop, then closed.
    auto grabModal = [&out](const QString& name) {
        QTimer::singleShot(200, [out, name] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog) return;
            Save(dialog, out, name);
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        });
    };
    grabModal(QStringLiteral("details.png"));
    window.findChild<datolino::YearView*>()->openDetails();
    grabModal(QStringLiteral("gehezu.png"));
    window.findChild<datolino::YearView*>()->openGoToDialog();
    window.showTasks();
    Save(&window, out, QStringLiteral("aufgaben.png"));
    window.findChild<QLineEdit*>(QStringLiteral("searchEdit"))->setText(QStringLiteral("arzt"));
    window.showSearch();
    window.findChild<datolino::SearchView*>()->search();
    Save(&window, out, QStringLiteral("suche.png"));
    window.resize(520, 320);
    window.showSchoolHolidays();
    Save(&window, out, QStringLiteral("ferien.png"));
    window.resize(240, 320);
    window.showDates();
    grabModal(QStringLiteral("kalender.png"));
    window.chooseCalendars();
    return 0;
}
