// The window as a desktop user meets it: the keyboard alone, the menus, zoom, the window's place.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleOption>
#include <QToolButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "core/settings/Settings.h"
#include "core/text/TextFile.h"
#include "gui/look/Zoom.h"
#include "gui/support/GuiTest.h"
#include "gui/yearview/GoToDialog.h"

namespace datolino::test {
namespace {

using View = MainWindow::View;

std::string ThreeTasks() {
    return AppointmentText("*.* Alle~0\nHaus~1", "",
                           RecordLine({{2, "1"}, {10, "Keller"}, {12, "Haus"}}) + "\n" +
                               RecordLine({{2, "1"}, {10, "Dach"}, {12, "Haus"}}) + "\n" +
                               RecordLine({{3, "14.12.2026"}, {10, "Arzt"}}));
}

// The object names of the widgets Tab visits from the focused one until it comes back.
QStringList TabRound(QWidget* window) {
    QStringList names;
    QWidget* first = QApplication::focusWidget();
    for (int i = 0; i < 30; ++i) {
        QWidget* focused = QApplication::focusWidget();
        names << (focused ? focused->objectName() : QStringLiteral("?"));
        QTest::keyClick(focused ? focused : window, Qt::Key_Tab);
        if (QApplication::focusWidget() == first) break;
    }
    return names;
}

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        f.Open(ThreeTasks());
        f.window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
    }
    MainWindowFixture f;
};

TEST_F(DesktopTest, TabLeavesTheListsAndGoesThroughTheWindowFromTopToBottom) {
    f.window->showSearch();
    EXPECT_TRUE(f.Child<QLineEdit>("searchEdit")->hasFocus());
    f.Child<QWidget>("searchButton")->setFocus();
    EXPECT_EQ(TabRound(f.window.get()), (QStringList{"searchButton", "searchEdit", "calendarButton", "showDoneBox",
                                                     "categoryBox", "searchResults"}));
    f.window->showTasks();
    f.Grid("taskList")->setFocus();
    EXPECT_EQ(TabRound(f.window.get()),
              (QStringList{"taskList", "calendarButton", "showDoneBox", "categoryBox"}));
    f.window->showDates();
    f.Grid("yearList")->setFocus();
    EXPECT_EQ(TabRound(f.window.get()), (QStringList{"yearList", "calendarButton", "goToButton"}));
}

TEST_F(DesktopTest, StrgFPutsTheCursorIntoTheSearchFieldWithItsTextSelected) {
    f.Child<QLineEdit>("searchEdit")->setText(QStringLiteral("alt"));
    f.window->showTasks();
    QTest::keyClick(f.window.get(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(f.window->currentView(), View::Search);
    auto* edit = f.Child<QLineEdit>("searchEdit");
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), QStringLiteral("alt"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("keller"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(CellText(f.Grid("searchResults"), 0, 1), QStringLiteral("0"));
}

TEST_F(DesktopTest, StrgGFromAnotherViewGoesToTheYearViewAtTheChosenDay) {
    f.window->showTasks();
    WhenModal("datolino::GoToDialog", [](QWidget* dialog) {
        Find<QCalendarWidget>(dialog, "calendar")->setSelectedDate(QDate(2031, 5, 17));
        qobject_cast<QDialog*>(dialog)->accept();
    });
    QTest::keyClick(f.window.get(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(f.window->currentView(), View::Dates);
    EXPECT_EQ(f.Year().shownYear(), 2031);
    EXPECT_EQ(f.Year().selectedDay(), Day(2031, 5, 17));
}

TEST_F(DesktopTest, EveryMenuAndEntryHasItsUnderlinedLetter) {
    QStringList titles;
    for (QAction* menu : f.window->menuBar()->actions()) {
        titles << menu->text();
        QStringList letters;
        for (QAction* entry : menu->menu()->actions()) {
            if (entry->isSeparator()) continue;
            const qsizetype amp = entry->text().indexOf(QLatin1Char('&'));
            ASSERT_GE(amp, 0) << entry->text().toStdString();
            const QString letter = entry->text().mid(amp + 1, 1).toLower();
            EXPECT_FALSE(letters.contains(letter)) << entry->text().toStdString();
            letters << letter;
        }
    }
    EXPECT_EQ(titles, (QStringList{"&Datei", "&Ansicht"}));
    EXPECT_EQ(f.Child<QAction>("goToAction")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
    EXPECT_EQ(f.Child<QAction>("calendarsAction")->text(), QStringLiteral("&Kalender..."));
}

// "Ansicht" → "Bundesland": a letter of its own for each state, and the submenu, opened by the
// keyboard, starts at the state in force.
TEST_F(DesktopTest, TheBundeslandMenuHasLettersAndOpensAtTheTickedState) {
    auto* states = f.Child<QMenu>("bundeslandMenu");
    QStringList letters;
    for (QAction* state : states->actions()) {
        const qsizetype amp = state->text().indexOf(QLatin1Char('&'));
        ASSERT_GE(amp, 0) << state->text().toStdString();
        letters << state->text().mid(amp + 1, 1).toLower();
        EXPECT_EQ(letters.count(letters.last()), 1) << state->text().toStdString();
    }
    QMenu* ansicht = f.window->menuBar()->actions().value(1)->menu();
    ASSERT_TRUE(ansicht && ansicht->actions().contains(states->menuAction()));
    for (const int region : {9, 1}) {
        states->actions()[region]->setChecked(true);
        ansicht->popup(f.window->mapToGlobal(QPoint(0, 0)));
        ASSERT_TRUE(QTest::qWaitFor([ansicht] { return ansicht->isVisible(); }));
        QTest::keyClick(ansicht, Qt::Key_B);
        EXPECT_TRUE(QTest::qWaitFor(
            [states, region] { return states->isVisible() && states->activeAction() == states->actions()[region]; }))
            << region;
        states->close();
        ansicht->close();
    }
}

TEST_F(DesktopTest, ShiftF10AndTheMenuKeyOpenTheContextMenuOfTheList) {
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_F10, Qt::ShiftModifier}, std::pair{Qt::Key_Menu, Qt::NoModifier}}) {
        QString opened;
        QString active;  // Return opens what is active: the entry, with its underlined letter
        QTimer::singleShot(50, [&opened, &active] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                opened = menu->objectName();
                if (menu->activeAction()) active = menu->activeAction()->text();
                menu->close();
            }
        });
        QTest::keyClick(f.Grid("yearList"), key, modifiers);
        EXPECT_EQ(opened, QStringLiteral("detailsMenu")) << key;
        EXPECT_EQ(active, QStringLiteral("&Details...")) << key;
    }
}

TEST_F(DesktopTest, PosEinsAndEndeGoToTheYearsEndsAndHighlightAtOnce) {
    QTableView* grid = f.Grid("yearList");
    grid->setFocus();
    for (const auto& [key, modifiers, row] :
         {std::tuple{Qt::Key_Home, Qt::ControlModifier, 0}, std::tuple{Qt::Key_End, Qt::NoModifier, 364},
          std::tuple{Qt::Key_Home, Qt::NoModifier, 0}, std::tuple{Qt::Key_End, Qt::ControlModifier, 364}}) {
        QTest::keyClick(grid, key, modifiers);
        EXPECT_EQ(grid->currentIndex().row(), row);
        EXPECT_TRUE(grid->selectionModel()->isSelected(grid->currentIndex())) << row;
        EXPECT_EQ(f.Label("selectedDay")->text(), row == 0 ? QStringLiteral("01.01.2026") : QStringLiteral("31.12.2026"));
    }
}

TEST_F(DesktopTest, ResizingKeepsTheSelectedDayInView) {
    QTableView* grid = f.Grid("yearList");
    f.window->resize(600, 700);
    QApplication::processEvents();
    grid->setCurrentIndex(f.YearModel().index(200, YearListModel::EntryColumn));
    grid->scrollTo(grid->currentIndex(), QAbstractItemView::PositionAtBottom);
    f.window->resize(240, 320);
    QApplication::processEvents();
    EXPECT_TRUE(grid->viewport()->rect().contains(grid->visualRect(grid->currentIndex()))) << "row 200 out of view";
}

TEST_F(DesktopTest, TheOpenDialogStartsInTheOpenedFilesFolderAndLeavesNoPopupBehind) {
    QString folder;
    WhenModal("QFileDialog", [&folder](QWidget* dialog) {
        auto* fd = qobject_cast<QFileDialog*>(dialog);
        folder = fd->directory().absolutePath();
        fd->reject();
    });
    f.window->openFromDialog();
    EXPECT_EQ(folder, QString::fromStdString(f.dir.path().string()));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(f.window->findChildren<QFileDialog*>().isEmpty());
}

TEST(Zoom, OneHundredPercentKeepsEverySizeAndEachStepScalesThemAll) {
    MainWindowFixture f;
    auto sizes = [&f] {
        return std::vector<int>{f.Child<QWidget>("calendarBar")->height(), f.Grid("yearList")->rowHeight(0),
                                f.Grid("yearList")->columnWidth(0), f.window->menuBar()->height(),
                                f.Label("todayLine")->height(), f.Child<QWidget>("goToButton")->width(),
                                f.Grid("yearList")->font().pixelSize()};
    };
    EXPECT_EQ(sizes(), (std::vector<int>{23, 16, 61, 20, 18, 59, 11}));
    QTest::keyClick(f.window.get(), Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(f.window.get(), Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(f.window.get(), Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(f.window.get(), Qt::Key_Plus, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(look::Zoom::instance().percent(), 200);
    EXPECT_EQ(sizes(), (std::vector<int>{46, 32, 122, 40, 36, 118, 22}));
    QTest::keyClick(f.window.get(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(look::Zoom::instance().percent(), 175);
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.Grid("yearList")->viewport(), &wheel);
    EXPECT_EQ(look::Zoom::instance().percent(), 250);
    QTest::keyClick(f.window.get(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(look::Zoom::instance().percent(), 100);
    EXPECT_EQ(sizes(), (std::vector<int>{23, 16, 61, 20, 18, 59, 11}));
}

// What Qt draws at fixed sizes grows with the zoom as well: the list's scroll bar, the check box,
// the arrows of a drop-down list and a spin box, the calendar's month arrows.
TEST(Zoom, ScrollBarsCheckBoxesAndArrowsGrowWithTheZoom) {
    MainWindowFixture f;
    f.window->resize(400, 500);
    f.window->showTasks();
    QApplication::processEvents();
    auto sizes = [&f] {
        std::vector<int> measured;
        measured.push_back(f.Grid("yearList")->verticalScrollBar()->sizeHint().width());
        auto* done = f.Child<QCheckBox>("showDoneBox");
        QStyleOptionButton check;
        check.initFrom(done);
        measured.push_back(done->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &check, done).width());
        QComboBox* category = f.Combo("categoryBox");
        QStyleOptionComboBox box;
        box.initFrom(category);
        box.subControls = QStyle::SC_All;
        measured.push_back(category->style()->subControlRect(QStyle::CC_ComboBox, &box, QStyle::SC_ComboBoxArrow, category).width());
        GoToDialog dialog(f.window.get(), Day(2026, 12, 13));
        auto* year = Find<QSpinBox>(&dialog, "yearField");
        QStyleOptionSpinBox spin;
        spin.initFrom(year);
        spin.subControls = QStyle::SC_All;
        spin.buttonSymbols = year->buttonSymbols();
        measured.push_back(year->style()->subControlRect(QStyle::CC_SpinBox, &spin, QStyle::SC_SpinBoxUp, year).width());
        measured.push_back(Find<QToolButton>(&dialog, "qt_calendar_prevmonth")->iconSize().width());
        return measured;
    };
    const std::vector<int> normal = sizes();
    look::Zoom::instance().setPercent(200);
    QApplication::processEvents();
    const std::vector<int> zoomed = sizes();
    look::Zoom::instance().setPercent(100);
    QApplication::processEvents();
    EXPECT_EQ(sizes(), normal);
    ASSERT_EQ(zoomed.size(), normal.size());
    for (std::size_t i = 0; i < normal.size(); ++i) {
        EXPECT_GT(normal[i], 0) << i;
        EXPECT_NEAR(zoomed[i], 2 * normal[i], 2) << i;
    }
}

TEST(WindowState, ZoomAndPlaceAreRememberedAndRestoredWhenTheyFit) {
    TempDir dir;
    const auto ini = dir.Write("Datolino.ini", "; eigene Notiz\n[Optionen]\nBundesland=3\n");
    const QString file = QString::fromStdString(ini.string());
    {
        MainWindow w(file);
        EXPECT_EQ(w.size(), QSize(240, 320)) << "the first start keeps the handheld's size";
        w.show();
        w.setGeometry(40, 50, 400, 300);
        look::Zoom::instance().setPercent(150);
        w.close();
    }
    const std::string text = ReadFileBytes(ini);
    EXPECT_EQ(text, "; eigene Notiz\n[Optionen]\nBundesland=3\nZoom=150\nFenster=40,50,400,300\nMaximiert=0\n");
    look::Zoom::instance().setPercent(100);
    {
        MainWindow w(file);
        EXPECT_EQ(look::Zoom::instance().percent(), 150);
        EXPECT_EQ(w.geometry(), QRect(40, 50, 400, 300));
    }
    // A place that no screen holds any more: the window opens at its start size.
    WriteOptions(ini, {{"Fenster", "5000,5000,400,300"}, {"Zoom", "100"}});
    MainWindow w(file);
    EXPECT_EQ(w.size(), QSize(240, 320));
    EXPECT_EQ(look::Zoom::instance().percent(), 100);
}

// The year list's top row starts at the top edge after each zoom step and after a start with a
// remembered size and zoom, wherever the list is scrolled.
TEST(WindowState, TheYearListsTopRowIsWholeAfterAZoomAndARestart) {
    auto topRowCut = [](const MainWindow& w) {
        auto* grid = w.findChild<QTableView*>(QStringLiteral("yearList"));
        const int top = grid->rowAt(0);
        return top < 0 ? -1 : grid->visualRect(grid->model()->index(top, 2)).top();
    };
    MainWindowFixture f;
    f.window->resize(300, 500);
    QApplication::processEvents();
    for (const int zoom : {125, 150, 200, 400, 175, 100}) {
        look::Zoom::instance().setPercent(zoom);
        QApplication::processEvents();
        EXPECT_EQ(topRowCut(*f.window), 0) << zoom;
    }
    // At the year's end as well.
    f.Year().selectDay(Day(2026, 12, 31));
    look::Zoom::instance().setPercent(150);
    QApplication::processEvents();
    EXPECT_EQ(topRowCut(*f.window), 0);
    look::Zoom::instance().setPercent(100);

    const auto ini = f.dir.Write("Neustart.ini", "[Optionen]\nZoom=175\nFenster=30,40,420,520\nMaximiert=0\n");
    MainWindow next(QString::fromStdString(ini.string()));
    next.session().setClock(&TestNow);
    next.findChild<YearView*>()->showCurrentYear();
    next.show();
    QApplication::processEvents();
    EXPECT_TRUE(QTest::qWaitFor([&next, &topRowCut] { return topRowCut(next) == 0; }));
    EXPECT_EQ(topRowCut(next), 0);
    look::Zoom::instance().setPercent(100);
}

TEST(FileNote, AFileWithoutRecordsSaysSoUnderTheTodayLine) {
    MainWindowFixture f;
    f.Open("nur eine Zeile, kein Datensatz\n", "leer.dbdat");
    EXPECT_TRUE(f.messages.isEmpty());
    QLabel* note = f.Label("reloadNote");
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(note->toolTip().contains(QStringLiteral("enthält keine Termine oder Aufgaben")));
    f.window->resize(600, 320);
    QApplication::processEvents();
    EXPECT_EQ(note->text().trimmed(), QStringLiteral("Die Datei enthält keine Termine oder Aufgaben."));
    // Narrow: the short form, never cut inside a word; the today line keeps its whole text above.
    f.window->resize(200, 320);
    f.window->updateTodayLine();
    QApplication::processEvents();
    EXPECT_EQ(note->text().trimmed(), QStringLiteral("Keine Termine oder Aufgaben"));
    EXPECT_LE(QFontMetrics(note->font()).horizontalAdvance(note->text()), note->width());
    EXPECT_GT(note->y(), f.Label("todayLine")->y());
    EXPECT_EQ(f.Label("todayLine")->text(), QStringLiteral(" Heute: So 13. Dez. 2026, 18:05"));
    f.Open(ThreeTasks());
    EXPECT_FALSE(note->isVisible());
}

}  // namespace
}  // namespace datolino::test
