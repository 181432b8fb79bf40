/*
 * Tests the main window end to end: settings at start-up, which bars and grids each view shows,
 * the Go-to and Open commands, and the full reset after a failed load. They also cover the title
 * and about box, fixed layout sizes, the Bundesland menu, reporting of bad records and the today
 * line. Most tests build a fresh MainWindowFixture, so each starts in the Dates view. Modal
 * dialogs are answered by the lambdas registered with WhenModal before the call that opens them.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTableView>
#include <QTableWidget>

#include "core/calendars/Password.h"
#include "core/settings/Settings.h"
#include "gui/calendars/CalendarDialog.h"
#include "gui/mainwindow/AppSettings.h"
#include "gui/support/GuiTest.h"

namespace datolino::test {
namespace {

using View = MainWindow::View;

TEST(StartUp, MakesTheSettingsFolderAndUsesRegion9WithoutAFile) {
    TempDir dir;
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    // Points the config folder into the temporary directory only while PrepareSettingsFile runs.
    // The old value is restored so later tests see the environment unchanged.
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((dir.path() / "neu" / "config").string()));
    const QString file = PrepareSettingsFile();
    qputenv("XDG_CONFIG_HOME", old);

    EXPECT_TRUE(QDir(QString::fromStdString((dir.path() / "neu" / "config" / "Datolino").string())).exists());
    EXPECT_TRUE(file.endsWith(QStringLiteral("/Datolino/Datolino.ini")));
    MainWindow window(file);
    EXPECT_EQ(window.session().options().Bundesland, 9);
    EXPECT_EQ(window.session().options().PasswordKey, "ZEMKO");
    EXPECT_EQ(window.currentView(), View::Dates);
    EXPECT_EQ(window.findChild<YearView*>()->shownYear(), QDate::currentDate().year());
    // One row per day of the current year, 365 or 366.
    EXPECT_EQ(window.findChild<QTableView*>(QStringLiteral("yearList"))->model()->rowCount(),
              QDate(QDate::currentDate().year(), 1, 1).daysInYear());
    // Building the window read the settings path but did not create the file.
    EXPECT_FALSE(QFile::exists(file));  // read, never written
}

TEST(StartUp, ReadsTheRegionFromTheSettingsFile) {
    TempDir dir;
    const auto file = dir.Write("Datolino.ini", "[Optionen]\nBundesland=neun\n");
    // "neun" yields 9, the same as the default, while the second file shows a numeric value being
    // taken as written.
    EXPECT_EQ(MainWindow(QString::fromStdString(file.string())).session().options().Bundesland, 9);
    const auto file2 = dir.Write("Datolino2.ini", "[Optionen]\nBundesland=11\n");
    EXPECT_EQ(MainWindow(QString::fromStdString(file2.string())).session().options().Bundesland, 11);
}

// Which bars and grids each view shows, in the order the window stacks them.
TEST(Views, ShowExactlyTheirBarsAndGrid) {
    MainWindowFixture f;
    MainWindow& w = *f.window;
    // Builds one '1' or '0' per widget, in the listed order. For example, Dates gives calendarBar,
    // goToBar, yearList and todayLine as the visible ones.
    auto shown = [&f] {
        QString s;
        for (const char* name : {"searchBar", "calendarBar", "goToBar", "taskFilterBar", "schoolHolidayBar", "yearList", "taskList", "searchResults",
                                 "schoolHolidayTable", "planner", "todayLine"})
            s += f.Child<QWidget>(name)->isVisible() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    };
    // The today line is visible in every view, and the search bar appears only in the Search view.
    EXPECT_EQ(shown(), QStringLiteral("01100100001"));
    w.showTasks();
    EXPECT_EQ(shown(), QStringLiteral("01010010001"));
    w.showSearch();
    EXPECT_EQ(shown(), QStringLiteral("11010001001"));
    w.showSchoolHolidays();
    EXPECT_EQ(shown(), QStringLiteral("00001000101"));
    w.showPlanner();
    EXPECT_EQ(shown(), QStringLiteral("01100000011"));
    w.showDates();
    EXPECT_EQ(shown(), QStringLiteral("01100100001"));
    // The search bar stays above the calendar and task bars.
    w.showSearch();
    EXPECT_LT(f.Child<QWidget>("searchBar")->y(), f.Child<QWidget>("calendarBar")->y());
    EXPECT_LT(f.Child<QWidget>("calendarBar")->y(), f.Child<QWidget>("taskFilterBar")->y());
}

// "Gehe zu..." from a view without the year: cancelled, the user stays where he was; a chosen
// day is shown in the year list.
TEST(Views, GoToSwitchesToTheDatesOnlyWhenADayIsChosen) {
    for (const View from : {View::Tasks, View::Search, View::SchoolHolidays}) {
        for (const bool chosen : {false, true}) {
            // A new fixture for each pair, so every case starts from Dates before switching to its
            // own view.
            MainWindowFixture f;
            if (from == View::Tasks) f.window->showTasks();
            if (from == View::Search) f.window->showSearch();
            if (from == View::SchoolHolidays) f.window->showSchoolHolidays();
            WhenModal([chosen](QWidget* dialog) {
                // Accepting the dialog counts as choosing a day; rejecting it is a cancel.
                QMetaObject::invokeMethod(dialog, chosen ? "accept" : "reject");
            });
            f.window->goTo();
            EXPECT_EQ(f.window->currentView(), chosen ? View::Dates : from) << static_cast<int>(from);
        }
    }
}

TEST(OpenCommand, CancellingTheDialogChangesNothing) {
    MainWindowFixture f;
    f.window->showTasks();
    WhenModal([](QWidget* dialog) {
        auto* fd = qobject_cast<QFileDialog*>(dialog);
        // A failed assertion here only leaves the lambda. The dialog then stays open, and the test
        // fails at the checks that follow.
        ASSERT_NE(fd, nullptr);
        EXPECT_TRUE(fd->nameFilters().contains(QStringLiteral("Termindateien (*.dbdat)")));
        fd->reject();
    });
    f.window->openFromDialog();
    EXPECT_EQ(f.window->currentView(), View::Tasks);
}

TEST(OpenCommand, ChoosesAFileInTheDialogAndShowsTheCurrentYear) {
    MainWindowFixture f;
    const auto file = f.dir.Write("wahl.dbdat", AppointmentText("", "", RecordLine({{3, "14.12.2026"}, {10, "A"}})));
    f.Year().showYear(2030, std::nullopt);
    // Another year and view beforehand, so opening has to switch to Dates and to the file's year.
    f.window->showSchoolHolidays();
    WhenModal([&file](QWidget* dialog) {
        auto* fd = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(fd, nullptr);
        fd->selectFile(QString::fromStdString(file.string()));
        QMetaObject::invokeMethod(fd, "accept");
    });
    f.window->openFromDialog();
    EXPECT_EQ(f.window->currentView(), View::Dates);
    EXPECT_EQ(f.Year().shownYear(), 2026);
    EXPECT_EQ(CellText(f.Grid("yearList"), 347, YearListModel::IdsColumn), QStringLiteral("0"));
    // The selected day is the fixture clock's today, 13.12.2026, not the record's date.
    EXPECT_EQ(f.Label("selectedDay")->text(), QStringLiteral("13.12.2026"));
}

TEST(OpenCommand, AFailedLoadLeavesNoEntryOfTheOldFile) {
    MainWindowFixture f;
    f.Open(AppointmentText("", "", RecordLine({{3, "14.12.2026"}, {10, "Alt"}})));
    ASSERT_EQ(CellText(f.Grid("yearList"), 347, YearListModel::IdsColumn), QStringLiteral("0"));
    // The file does not exist, so the load fails with one message naming it.
    f.window->openFileGuarded(QString::fromStdString((f.dir.path() / "fehlt.dbdat").string()));
    ASSERT_EQ(f.messages.size(), 1);
    EXPECT_TRUE(f.messages[0].contains(QStringLiteral("fehlt.dbdat"))) << f.messages[0].toStdString();
    EXPECT_EQ(CellText(f.Grid("yearList"), 347, YearListModel::IdsColumn), QString());
    // The old record is gone, not kept as a fallback.
    EXPECT_TRUE((f.session().calendar().RecordCount() == 0));
}

// After a failed load nothing of the old file is anywhere: calendars and their caption, the
// category box and its filter, the task and search lists, the selected day, the title.
TEST(OpenCommand, AFailedLoadLeavesNothingOfTheOldFileAnywhere) {
    MainWindowFixture f;
    MainWindow& w = *f.window;
    // A calendar table naming Arbeit and Privat. Privat's entry ends in a password scrambled with
    // the default key ZEMKO.
    const std::string table = "Kalender=Arbeit\x02\x02\x02" "0\x02" "0\x02\x01Privat\x02\x02\x02" "1\x02" "0\x02" +
                              ScramblePassword("Geheim", "ZEMKO");
    f.Open(AppointmentText("*.* Alle~0\nArbeit~1", table,
                           RecordLine({{2, "1"}, {3, "02.03.2026"}, {10, "Aufgabe"}, {12, "Arbeit"}, {36, "Arbeit"}})),
           "alt.dbdat");
    // Puts state into every place a load touches: the category filter, search results, the chosen
    // calendars and the selected day.
    f.Choose("categoryBox", 1);
    ASSERT_EQ(CellText(f.Grid("taskList"), 0, 1), QStringLiteral("0"));
    w.showSearch();
    f.Child<QLineEdit>("searchEdit")->setText(QStringLiteral("aufgabe"));
    f.Search().search();
    ASSERT_EQ(CellText(f.Grid("searchResults"), 0, 1), QStringLiteral("0"));
    WhenModal("datolino::CalendarDialog", [](QWidget* dialog) {
        auto* kalender = qobject_cast<CalendarDialog*>(dialog);
        Find<QListWidget>(kalender, "calendarList")->item(1)->setCheckState(Qt::Checked);
        kalender->accept();
    });
    w.chooseCalendars();
    ASSERT_EQ(f.Label("calendarCaption")->text(), QStringLiteral("[Arbeit]"));
    // Row 60 is 02.03.2026: January takes rows 0 to 30 and February rows 31 to 58.
    f.Grid("yearList")->setCurrentIndex(f.YearModel().index(60, YearListModel::EntryColumn));
    ASSERT_EQ(f.Label("selectedDay")->text(), QStringLiteral("02.03.2026"));

    w.openFileGuarded(QString::fromStdString((f.dir.path() / "fehlt.dbdat").string()));
    ASSERT_EQ(f.messages.size(), 1);
    EXPECT_EQ(f.Label("calendarCaption")->text(), QStringLiteral("[Alle Kalender]"));
    EXPECT_EQ(f.Combo("categoryBox")->count(), 1);
    EXPECT_EQ(f.Combo("categoryBox")->currentText(), QStringLiteral("*.* Alle"));
    EXPECT_EQ(f.Filter().category(), "*.* Alle");
    // The task and search lists keep one row, but it no longer holds the old record's id.
    EXPECT_EQ(f.Grid("taskList")->model()->rowCount(), 1);
    EXPECT_EQ(CellText(f.Grid("taskList"), 0, 1), QString());
    EXPECT_EQ(f.Grid("searchResults")->model()->rowCount(), 1);
    EXPECT_EQ(CellText(f.Grid("searchResults"), 0, 1), QString());
    EXPECT_EQ(f.Label("selectedDay")->text(), QStringLiteral("13.12.2026"));  // today, as at start
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Datolino Pocket 1.0"));
    int calendars = -1;
    QStringList texts;
    WhenModal("datolino::CalendarDialog", [&](QWidget* dialog) {
        calendars = Find<QListWidget>(dialog, "calendarList")->count();
        for (const QLabel* label : dialog->findChildren<QLabel*>()) texts << label->text();
        qobject_cast<QDialog*>(dialog)->reject();
    });
    w.chooseCalendars();
    // The calendar dialog lists no calendar, and no label mentions hidden calendars left over from
    // the old file.
    EXPECT_EQ(calendars, 0);
    EXPECT_FALSE(texts.join(QLatin1Char(' ')).contains(QStringLiteral("ausgeblendet"))) << texts.join(QLatin1Char('|')).toStdString();
}

// The title names the opened file, so the user can tell what is shown.
TEST(OpenCommand, TheTitleNamesTheOpenedFile) {
    MainWindowFixture f;
    EXPECT_EQ(f.window->windowTitle(), QStringLiteral("Datolino Pocket 1.0"));
    f.Open(AppointmentText("", "", RecordLine({{3, "14.12.2026"}, {10, "A"}})), "beispiel.dbdat");
    // The title has the form file name, en dash, then program name and version.
    EXPECT_EQ(f.window->windowTitle(), QStringLiteral("beispiel.dbdat – Datolino Pocket 1.0"));
    // The about box names the same version.
    QString info;
    WhenModal("QMessageBox", [&info](QWidget* box) {
        info = qobject_cast<QMessageBox*>(box)->text();
        qobject_cast<QMessageBox*>(box)->accept();
    });
    f.window->showInfo();
    EXPECT_TRUE(info.startsWith(QStringLiteral("Datolino für Pocket PC 1.0\nBetrachter"))) << info.toStdString();
}

// At the start size the menu bar is 20 pixels high and leaves the client area its 240 x 300.
TEST(Layout, TheMenuBarLeavesTheClientAreaItsThreeHundredPixels) {
    MainWindowFixture f;
    f.window->resize(240, 320);
    QApplication::processEvents();
    // The window keeps exactly the requested size. The 20-pixel menu bar leaves the central widget
    // 300 pixels, from y = 20.
    EXPECT_EQ(f.window->size(), QSize(240, 320));
    EXPECT_EQ(f.window->menuBar()->height(), 20);
    EXPECT_EQ(f.window->centralWidget()->geometry(), QRect(0, 20, 240, 300));
}

// Every drop-down list opens with at most 14 items of 14 pixels.
TEST(Layout, DropDownListsOpenWithFourteenItemsOfFourteenPixels) {
    MainWindowFixture f;
    f.window->showSchoolHolidays();
    QApplication::processEvents();
    for (const char* name : {"yearBox", "countryBox", "categoryBox"}) {
        QComboBox* box = f.Combo(name);
        while (box->count() < 18) box->addItem(QStringLiteral("x"));  // more than fit
        box->showPopup();
        QApplication::processEvents();
        QAbstractItemView* list = box->view();
        EXPECT_EQ(list->visualRect(list->model()->index(0, 0)).height(), 14) << name;
        // 14 visible rows of 14 pixels give a 196-pixel viewport.
        EXPECT_EQ(list->viewport()->height(), 14 * 14) << name;
        box->hidePopup();
    }
}

// "Ansicht" → "Bundesland": the chosen state is in force at once (the year list marks its
// holidays) and stays in the settings file for the next start.
TEST(Bundesland, AChosenStateRulesTheYearListAndIsRemembered) {
    MainWindowFixture f;
    auto states = [](const MainWindow& w) { return w.findChild<QMenu*>(QStringLiteral("bundeslandMenu"))->actions(); };
    const QList<QAction*> menu = states(*f.window);
    // One action per German state, 16 in all.
    ASSERT_EQ(menu.size(), 16);
    EXPECT_EQ(menu[0]->iconText(), QStringLiteral("Baden-Württemberg"));  // the name without its underlined letter
    EXPECT_EQ(menu[15]->iconText(), QStringLiteral("Thüringen"));
    // Index 9 is checked because the default Bundesland is 9.
    EXPECT_TRUE(menu[9]->isChecked());  // Nordrhein-Westfalen without a settings file
    // Row 5 of the year list is 06.01.2026 (January 6th counted from row 0).
    constexpr int kEpiphany = 5;  // 06.01.2026, a day off in Bavaria, not in North Rhine-Westphalia
    EXPECT_FALSE(f.YearModel().rowView(kEpiphany).marked);

    // Choosing another state unchecks the old one, re-marks the year list at once and writes
    // Bundesland=1 into the fixture's settings file.
    menu[1]->trigger();
    EXPECT_TRUE(menu[1]->isChecked());
    EXPECT_FALSE(menu[9]->isChecked());
    EXPECT_TRUE(f.YearModel().rowView(kEpiphany).marked);
    const auto file = f.dir.path() / "Datolino.ini";
    EXPECT_EQ(ReadSettings(file).Bundesland, 1);

    // A second window reading the same file starts with that state checked.
    const MainWindow next(QString::fromStdString(file.string()));
    EXPECT_TRUE(states(next)[1]->isChecked());
}

TEST(OpenCommand, ReportsRecordsWithBadDatesOnceInOneMessage) {
    MainWindowFixture f;
    // Record 0 has an impossible date, record 1 is valid on 01.01.2026, and record 2 carries
    // "kaputt" in field 18.
    f.Open(AppointmentText("", "",
                           RecordLine({{3, "31.02.2026"}, {10, "A"}}) + "\n" + RecordLine({{3, "01.01.2026"}, {10, "B"}}) +
                               "\n" + RecordLine({{2, "0"}, {3, "01.01.2026"}, {6, "0"}, {7, "0"}, {8, "0"}, {9, "0"},
                                                   {10, "C"}, {13, "0"}, {14, "0"}, {15, "0"}, {16, "1"},
                                                   {17, "1"}, {18, "kaputt"}, {24, "1"}})));
    ASSERT_EQ(f.messages.size(), 1);
    EXPECT_TRUE(f.messages[0].contains(QStringLiteral("Datensatz 0: „31.02.2026“ ist kein gültiges Datum")));
    EXPECT_TRUE(f.messages[0].contains(QStringLiteral("Datensatz 2: „kaputt“")));
    // Only record 1 appears on 01.01.2026, so record 2 was skipped even though its date is valid.
    EXPECT_EQ(CellText(f.Grid("yearList"), 0, YearListModel::IdsColumn), QStringLiteral("1"));
    f.Year().showYear(2026, Day(2026, 12, 13));
    // Showing the year again does not repeat the message; the load reports once.
    EXPECT_EQ(f.messages.size(), 1);
}

TEST(TodayLine, ShowsDateAndTimeWithGermanNames) {
    MainWindowFixture f;
    f.window->updateTodayLine();
    // The fixture clock stands at Sunday 13.12.2026, 18:05.
    EXPECT_EQ(f.Label("todayLine")->text(), QStringLiteral(" Heute: So 13. Dez. 2026, 18:05"));
    f.session().setClock([] { return QDateTime(QDate(2025, 3, 3), QTime(9, 5)); });
    // The label only changes when updateTodayLine is called after the clock changes. Day and hour
    // are zero-padded, as 03 and 09 show.
    f.window->updateTodayLine();
    EXPECT_EQ(f.Label("todayLine")->text(), QStringLiteral(" Heute: Mo 03. Mär. 2025, 09:05"));
}

}  // namespace
}  // namespace datolino::test
