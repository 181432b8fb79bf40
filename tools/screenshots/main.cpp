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
#include "gui/mainwindow/TFMain.h"
#include "gui/calendars/TF_Kalender.h"
#include "gui/details/TF_Details.h"
#include "gui/yearview/TF_GetDate.h"
#include "gui/yearview/YearListModel.h"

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

    datolino::TFMain window(out + QStringLiteral("/keine-einstellungen.ini"));
    window.SetClock([] { return QDateTime(QDate(2026, 12, 13), QTime(18, 5)); });
    window.resize(240, 320);
    window.show();
    window.OpenFile(file);
    window.Timer1Timer();
    Save(&window, out, QStringLiteral("jahresansicht.png"));

    {
        const int row = window.sgYear->currentIndex().row();
        const auto& ids = window.yearModel->List().entries[static_cast<std::size_t>(row)];
        datolino::TF_Details details(window.Panel1->text(), ids, window.data.DatesList, window.holidays, &window);
        details.move(window.pos());
        Save(&details, out, QStringLiteral("details.png"));
    }
    {
        datolino::TF_GetDate dialog(&window);
        Save(&dialog, out, QStringLiteral("gehezu.png"));
    }
    window.mnu_ViewTaskClick();
    Save(&window, out, QStringLiteral("aufgaben.png"));
    window.edFind->setText(QStringLiteral("arzt"));
    window.mnu_FindClick();
    window.bnFindClick();
    Save(&window, out, QStringLiteral("suche.png"));
    window.resize(520, 320);
    window.MenuItem3Click();
    Save(&window, out, QStringLiteral("ferien.png"));
    window.resize(240, 320);
    window.mnu_ViewDatesClick();
    window.F_Kalender->SetPasswordSource(&window.data.AdminList, window.settings.PasswordKey);
    Save(window.F_Kalender, out, QStringLiteral("kalender.png"));
    window.F_Kalender->hide();
    return 0;
}
