// A new user's walk through the window with the keyboard and the zoom: the menu key, the lists'
// current row, the focus after a dialog, and every window and dialog at a high zoom.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTreeView>

#include "core/settings/Settings.h"
#include "gui/calendars/CalendarDialog.h"
#include "gui/calendars/PasswordDialog.h"
#include "gui/details/DayDetailsDialog.h"
#include "gui/look/QtText.h"
#include "gui/look/Zoom.h"
#include "gui/net/NetOpenDialog.h"
#include "gui/planner/PlannerView.h"
#include "gui/support/GuiTest.h"
#include "gui/yearview/GoToDialog.h"

namespace datolino::test {
namespace {

using View = MainWindow::View;

// Two tasks and an appointment whose subjects all hold an "a".
std::string TwoTasksAndADate() {
    return AppointmentText("*.* Alle~0\nHaus~1", "",
                           RecordLine({{2, "1"}, {10, "Keller aufräumen"}, {12, "Haus"}}) + "\n" +
                               RecordLine({{2, "1"}, {10, "Dach"}, {12, "Haus"}}) + "\n" +
                               RecordLine({{3, "14.12.2026"}, {10, "Arzt"}}));
}

class KeyboardWalk : public ::testing::Test {
protected:
    void SetUp() override {
        f.Open(TwoTasksAndADate());
        f.window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
    }
    void TearDown() override { look::Zoom::instance().setPercent(100); }
    MainWindowFixture f;
};

TEST_F(KeyboardWalk, FTenOpensTheFirstMenu) {
    f.Grid("yearList")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "no menu open";
    EXPECT_EQ(menu->title(), QStringLiteral("&Datei"));
    menu->close();
}

// The row that is current, Return opens and the user sees highlighted are one and the same, from
// the moment Tab enters the list.
TEST_F(KeyboardWalk, TheListsShowTheRowThatReturnOpens) {
    f.Child<QLineEdit>("searchEdit")->setText(QStringLiteral("a"));
    for (const char* list : {"taskList", "searchResults"}) {
        if (QString::fromLatin1(list) == QStringLiteral("taskList"))
            f.window->showTasks();
        else
            f.window->showSearch(), f.Search().search();
        QTableView* grid = f.Grid(list);
        ASSERT_GE(grid->model()->rowCount(), 2) << list;
        // As Tab brings the focus into the filled list.
        grid->clearFocus();
        grid->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(grid->hasFocus()) << list;
        for (int row : {0, 1}) {
            if (row == 1) QTest::keyClick(grid, Qt::Key_Down);
            const QModelIndex current = grid->currentIndex();
            EXPECT_EQ(current.row(), row) << list;
            EXPECT_EQ(current.column(), grid->model()->columnCount() - 1) << list << " current cell in another column";
            EXPECT_TRUE(grid->selectionModel()->isSelected(current)) << list << " row " << row << " not highlighted";
        }
        QString shown;
        WhenModal("datolino::DayDetailsDialog", [&shown](QWidget* dialog) {
            shown = Find<QListWidget>(dialog, "entryList")->item(0)->text();
            qobject_cast<QDialog*>(dialog)->reject();
        });
        QTest::keyClick(grid, Qt::Key_Return);
        f.window->activateWindow();  // as the window manager does when the dialog closes
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
        const QString text = grid->model()->index(1, grid->model()->columnCount() - 1).data().toString();
        EXPECT_TRUE(shown.contains(text)) << list << ": " << shown.toStdString() << " for " << text.toStdString();
    }
}

TEST_F(KeyboardWalk, AfterGoToInThePlannerTheArrowKeysMoveTheDay) {
    f.window->showPlanner();
    WhenModal("datolino::GoToDialog", [](QWidget* dialog) {
        Find<QCalendarWidget>(dialog, "calendar")->setSelectedDate(QDate(2026, 6, 10));
        qobject_cast<QDialog*>(dialog)->accept();
    });
    QTest::keyClick(f.window.get(), Qt::Key_G, Qt::ControlModifier);
    f.window->activateWindow();  // as the window manager does when the dialog closes
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
    QApplication::processEvents();
    auto* planner = f.window->findChild<PlannerView*>();
    EXPECT_EQ(QApplication::focusWidget(), planner)
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(planner->selectedDay(), Day(2026, 6, 11));
}

TEST_F(KeyboardWalk, KalenderOkKeepsTheSelectedDay) {
    for (const Day day : {Day(2026, 5, 20), Day(2028, 3, 1)}) {
        f.Year().selectDay(day);
        WhenModal("datolino::CalendarDialog", [](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->accept(); });
        f.window->chooseCalendars();
        EXPECT_EQ(f.Year().selectedDay(), day);
        EXPECT_EQ(f.Label("selectedDay")->text(), Q(FormatDdMmYyyy(day)));
    }
}

TEST(OpenedNote, AFileWithSkippedRecordsSaysSoWhenItIsOpened) {
    MainWindowFixture f;
    f.window->resize(600, 320);
    f.Open(AppointmentText("", "", RecordLine({{3, "31.02.2026"}, {10, "Kaputt"}}) + "\n" +
                                       RecordLine({{3, "14.12.2026"}, {10, "Gut"}})));
    QLabel* note = f.Label("reloadNote");
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text().trimmed(), QStringLiteral("1 Datensatz übersprungen"));
    EXPECT_TRUE(note->toolTip().contains(QStringLiteral("Datensatz 0: „31.02.2026“"))) << note->toolTip().toStdString();
}

// A date passed over in an entry that is still shown is no skipped record.
TEST(OpenedNote, AValuePassedOverIsNotCountedAsASkippedRecord) {
    MainWindowFixture f;
    f.window->resize(600, 320);
    f.Open("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:a\r\nDTSTART;VALUE=DATE:20261214\r\n"
           "RRULE:FREQ=DAILY;COUNT=3\r\nEXDATE;VALUE=DATE:2026\r\nSUMMARY:Kurs\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
           "t.ics");
    QLabel* note = f.Label("reloadNote");
    EXPECT_EQ(note->text().trimmed(), QStringLiteral("1 Wert übergangen"));
    EXPECT_TRUE(note->toolTip().startsWith(QStringLiteral("Ein Wert wurde übergangen:"))) << note->toolTip().toStdString();
}

// At every zoom the smallest window still shows the whole today line, and no window or dialog
// is larger than the screen leaves room for.
TEST_F(KeyboardWalk, EveryZoomKeepsTheTodayLineWholeAndEveryDialogOnTheScreen) {
    const QSize screen = f.window->screen()->availableGeometry().size();
    for (int percent : kZoomSteps) {
        look::Zoom::instance().setPercent(percent);
        f.window->resize(1, 1);
        QApplication::processEvents();
        QLabel* today = f.Label("todayLine");
        EXPECT_LE(QFontMetrics(today->font()).horizontalAdvance(today->text()), today->contentsRect().width())
            << percent << " %: the today line is cut";
        EXPECT_LE(f.window->width(), screen.width()) << percent;
        EXPECT_LE(f.window->height(), screen.height()) << percent;

        GoToDialog goTo(f.window.get(), Day(2026, 12, 13));
        DialogPasswordPrompt prompt(f.window.get());
        CalendarDialog calendars(f.session().calendar(), prompt, f.window.get());
        DayDetailsDialog details(f.session().calendar(), {}, {}, f.window.get());
        NetOpenDialog net({{"https://cloud.example.org/remote.php/dav", "anna"}}, f.window.get());
        for (QDialog* dialog : {static_cast<QDialog*>(&goTo), static_cast<QDialog*>(&calendars),
                                static_cast<QDialog*>(&details), static_cast<QDialog*>(&net)}) {
            dialog->show();
            QApplication::processEvents();
            EXPECT_LE(dialog->height(), screen.height()) << percent << " % " << dialog->objectName().toStdString();
            EXPECT_LE(dialog->width(), screen.width()) << percent << " % " << dialog->objectName().toStdString();
            // Every button lies wholly inside its dialog.
            for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
                EXPECT_TRUE(dialog->rect().contains(button->geometry()))
                    << percent << " % " << button->text().toStdString();
            dialog->hide();
        }
    }
}

// Qt's file dialog grows with the font: at 400 % its file list's name column holds a long name
// whole, and the dialog is larger than at 100 % but still on the screen.
TEST_F(KeyboardWalk, TheFileDialogsGrowWithTheZoom) {
    const QString name = QStringLiteral("Termine-der-ganzen-Familie.dbdat");
    f.dir.Write(name.toStdString(), "");
    std::vector<QSize> sizes;
    for (int percent : {100, 400}) {
        look::Zoom::instance().setPercent(percent);
        WhenModal("QFileDialog", [&](QWidget* dialog) {
            sizes.push_back(dialog->size());
            EXPECT_LE(dialog->height(), dialog->screen()->availableGeometry().height());
            EXPECT_LE(dialog->width(), dialog->screen()->availableGeometry().width());
            auto* files = Find<QTreeView>(dialog, "treeView");
            const int needed = QFontMetrics(files->font()).horizontalAdvance(name) + files->iconSize().width();
            EXPECT_GE(files->header()->sectionSize(0), needed) << percent << " %: the name column cuts the name";
            qobject_cast<QDialog*>(dialog)->reject();
        });
        f.window->openFromDialog();
    }
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_GT(sizes[1].width(), sizes[0].width());
    EXPECT_GT(sizes[1].height(), sizes[0].height());
}

}  // namespace
}  // namespace datolino::test
