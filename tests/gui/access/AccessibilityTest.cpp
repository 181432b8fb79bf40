/*
 * Checks that the main window exposes its views to assistive technology through Qt's accessibility
 * interfaces. The fixture first writes a school-holiday file into a temporary program directory
 * and points the session at it. It then sizes the window and opens a fixed set of appointments, so
 * every test starts from the same year 2026. The tests query the QAccessible interfaces of the
 * planner, the year list and each focusable widget. They compare roles, names, descriptions,
 * states and screen rectangles with the expected German texts. Planner cells are addressed with
 * the day of month as the row and the month as the column.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>

#include "gui/planner/PlannerView.h"
#include "gui/support/GuiTest.h"

namespace datolino::test {
namespace {

// Nordrhein-Westfalen's Christmas holidays of 2026, into 2027.
const char* kFerienD =
    "Ferien=Winter;Ostern/Frühjahr;Sommer;Weihnachten\r\n"
    "Jahr=2026\r\nNordrhein-Westfalen=;;2026-07-20:20.07.-01.09.;2026-12-21:21.12.-06.01.\r\nENDE\r\n";

// Builds one appointment record that differs only in date, subject, the allDay value (field 24)
// and endDate (field 37). Every other field is fixed. Entries passes "0" as allDay for its one
// timed entry and an end date for its bars.
std::string Rec(const char* date, const char* subject, const char* allDay = "1", const char* endDate = "") {
    return RecordLine({{2, "0"}, {3, date}, {4, "08:00"}, {5, "09:00"}, {10, subject}, {16, "0"}, {17, "1"},
                       {24, allDay}, {37, endDate}});
}

// One timed entry on 14.12., three on 17.12., four on 18.12., one on the holiday 25.12., a bar
// from 28.12. into 2027, four bars at once from 10.03.
std::string Entries() {
    // The records are joined with "\n", so every record, including the last one, ends with a
    // newline.
    std::string records = Rec("14.12.2026", "Zahnarzt", "0") + "\n" + Rec("17.12.2026", "A") + "\n" +
                          Rec("17.12.2026", "B") + "\n" + Rec("17.12.2026", "C") + "\n";
    // Four entries on one day push the planner cell past listing subjects: its name then says "4
    // Termine".
    for (const char* subject : {"W", "X", "Y", "Z"}) records += Rec("18.12.2026", subject) + "\n";
    records += Rec("25.12.2026", "Gans") + "\n" + Rec("28.12.2026", "Skiurlaub", "1", "03.01.2027") + "\n";
    // All four bars cover 10.03.–12.03. The cell for 11.03. therefore names three of them and adds
    // "und 1 weitere", while its description lists all four.
    for (const char* subject : {"Messe", "Kurs", "Reise", "Tagung"}) records += Rec("10.03.2026", subject, "1", "12.03.2026") + "\n";
    return AppointmentText("", "", records);
}

class AccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The holiday file has to be in place before Open. The program directory is given as a
        // string ending in '/'. The "Schulferien: Weihnachten" marks come from this file's
        // Nordrhein-Westfalen line.
        program.Write("FerienD.dat", kFerienD);
        f.session().setProgramDir(QString::fromStdString(program.path().string()) + QLatin1Char('/'));
        // A fixed window size gives every test the same planner layout, and the rectangle checks
        // depend on that layout.
        f.window->resize(1280, 1000);
        f.Open(Entries());
        // Lets pending events run, so the views are laid out before any interface is queried.
        QApplication::processEvents();
    }
    // Assumes the window has a PlannerView child. findChild returns the first one it finds.
    PlannerView& Planner() const { return *f.window->findChild<PlannerView*>(); }
    // Yields null when the planner has no accessible interface or that interface is not a table.
    // The tests fetch it again after each key press instead of keeping an old pointer.
    QAccessibleTableInterface* PlannerTable() const {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&Planner());
        return iface ? iface->tableInterface() : nullptr;
    }
    // Row is the day of month minus one and column is the month minus one. For example, 14.12.2026
    // gives row 13, column 11.
    static QAccessibleInterface* CellOf(QAccessibleTableInterface* table, Day d) {
        return table->cellAt(static_cast<int>(d.DayOfMonth()) - 1, static_cast<int>(d.Month()) - 1);
    }
    TempDir program;
    MainWindowFixture f;
};

// The name of a cell reads as weekday, date, then marks such as Advent, week number, holidays and
// school holidays, then entries.
TEST_F(AccessibilityTest, ThePlannerIsATableOfCellsNamedByWhatTheyShowInWords) {
    f.window->showPlanner();
    QApplication::processEvents();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&Planner());
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Table);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Jahresplaner 2026"));
    QAccessibleTableInterface* table = iface->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 31);
    EXPECT_EQ(table->columnCount(), 12);
    EXPECT_EQ(table->columnDescription(11), QStringLiteral("Dezember"));

    struct Case {
        Day day;
        const char* name;
        const char* description;
    };
    // The expected texts take 13.12.2026 as the session's today, which is why that cell ends in
    // "heute". Up to three entries are named by subject, four become a count, and the description
    // always lists every subject on its own line.
    for (const Case& c : {
             Case{Day(2026, 12, 13), "Sonntag, 13.12.2026, 3. Advent, heute", ""},
             Case{Day(2026, 12, 14), "Montag, 14.12.2026, KW 51, 08:00 Zahnarzt", "08:00 Zahnarzt"},
             Case{Day(2026, 12, 17), "Donnerstag, 17.12.2026, A, B, C", "A\nB\nC"},
             Case{Day(2026, 12, 18), "Freitag, 18.12.2026, 4 Termine", "W\nX\nY\nZ"},
             Case{Day(2026, 12, 24), "Donnerstag, 24.12.2026, Heiligabend, Schulferien: Weihnachten", ""},
             Case{Day(2026, 12, 25), "Freitag, 25.12.2026, Feiertag: 1. Weihnachtstag, Schulferien: Weihnachten, Gans",
                  "Gans"},
             Case{Day(2026, 12, 29), "Dienstag, 29.12.2026, Schulferien: Weihnachten, mehrtägig: Skiurlaub",
                  "mehrtägig: Skiurlaub"},
             Case{Day(2026, 3, 11), "Mittwoch, 11.03.2026, mehrtägig: Messe, Kurs, Reise, und 1 weitere",
                  "mehrtägig: Messe\nmehrtägig: Kurs\nmehrtägig: Reise\nmehrtägig: Tagung"},
         }) {
        // The date is streamed into the failure message, so a missing cell shows which case
        // failed.
        QAccessibleInterface* cell = CellOf(table, c.day);
        ASSERT_NE(cell, nullptr) << FormatDdMmYyyy(c.day);
        EXPECT_EQ(cell->role(), QAccessible::Cell);
        EXPECT_EQ(cell->text(QAccessible::Name), QString::fromUtf8(c.name));
        EXPECT_EQ(cell->text(QAccessible::Description), QString::fromUtf8(c.description));
        // Parent and child must agree both ways, so a screen reader can walk the tree up from a
        // cell and back down to it.
        EXPECT_EQ(cell->parent(), iface);
        EXPECT_EQ(iface->child(iface->indexOfChild(cell)), cell);
        // Where the cell is painted, so a screen magnifier and a touch of the screen find it.
        const QRect local = Planner().cellRect(c.day);
        // cellRect is in viewport coordinates. The accessible rect is the same rectangle with its
        // top-left corner mapped to global screen coordinates.
        EXPECT_EQ(cell->rect(), QRect(Planner().viewport()->mapToGlobal(local.topLeft()), local.size()));
        // Hit-testing the centre of the cell in global coordinates must lead back to the same
        // cell.
        EXPECT_EQ(iface->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);
    }
    // Between the months' ends there is no day.
    EXPECT_EQ(table->cellAt(29, 1)->text(QAccessible::Name), QStringLiteral("kein Tag"));
    // The empty cell is also reported as disabled, not merely as one without text.
    EXPECT_TRUE(table->cellAt(29, 1)->state().disabled);
}

TEST_F(AccessibilityTest, TheSelectedPlannerCellFollowsTheKeys) {
    // The window is shown and activated, because keyboard focus can only reach a widget in an
    // active window.
    f.window->show();
    f.window->showPlanner();
    // The walk starts from 14.12.2026.
    f.Year().selectDay(Day(2026, 12, 14));
    f.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
    Planner().setFocus();
    // qWaitFor polls until the planner actually holds focus before any key is sent.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Planner().hasFocus(); }));
    QAccessibleTableInterface* table = PlannerTable();
    ASSERT_NE(table, nullptr);

    // The focus events themselves go to the platform's bridge, which the offscreen platform lacks:
    // the AT-SPI test hears them.
    QTest::keyClick(&Planner(), Qt::Key_Down);
    // Down moves one row within the same month, from 14.12. to 15.12.2026, a Tuesday.
    table = PlannerTable();
    ASSERT_EQ(table->selectedCellCount(), 1);
    EXPECT_TRUE(table->selectedCells().front()->text(QAccessible::Name).startsWith(QStringLiteral("Dienstag, 15.12.2026")));
    // Right from the December column keeps the day of month and moves to January of the next year,
    // so 15.12.2026 becomes 15.01.2027.
    QTest::keyClick(&Planner(), Qt::Key_Right);
    // The table's selection and focus are that cell.
    table = PlannerTable();
    ASSERT_EQ(table->selectedCellCount(), 1);
    QAccessibleInterface* selected = table->selectedCells().front();
    EXPECT_TRUE(selected->text(QAccessible::Name).startsWith(QStringLiteral("Freitag, 15.01.2027")));
    // The one selected cell must also carry the focused and selected states, and be the table's
    // focus child.
    EXPECT_TRUE(selected->state().focused);
    EXPECT_TRUE(selected->state().selected);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&Planner())->focusChild(), selected);
}

// The rows of the year list are days of the year. A row's label gives only the weekday and date,
// while its entry adds ": " and the entries, and four entries become "4 Termine vorhanden...".
TEST_F(AccessibilityTest, TheYearListSaysInWordsWhatItsColoursAndAbbreviationsSay) {
    const YearListModel& model = f.YearModel();
    struct Case {
        Day day;
        const char* label;
        const char* entry;
        const char* marks;
    };
    for (const Case& c : {
             Case{Day(2026, 12, 13), "Sonntag, 13.12.2026", "Sonntag, 13.12.2026", "Sonntag, 3. Advent, heute"},
             Case{Day(2026, 12, 14), "Montag, 14.12.2026", "Montag, 14.12.2026: 08:00 Zahnarzt", ""},
             Case{Day(2026, 12, 18), "Freitag, 18.12.2026", "Freitag, 18.12.2026: 4 Termine vorhanden...", ""},
             Case{Day(2026, 12, 24), "Donnerstag, 24.12.2026", "Donnerstag, 24.12.2026", "Heiligabend"},
             Case{Day(2026, 12, 25), "Freitag, 25.12.2026", "Freitag, 25.12.2026: Gans", "Feiertag: 1. Weihnachtstag"},
             Case{Day(2026, 4, 6), "Montag, 06.04.2026", "Montag, 06.04.2026", "Feiertag: Ostermontag"},
         }) {
        // For example, 13.12.2026 is day 347 of 2026, so it sits in row 346.
        const int row = c.day.DayOfYear() - 1;
        const QModelIndex label = model.index(row, YearListModel::LabelColumn);
        const QModelIndex entry = model.index(row, YearListModel::EntryColumn);
        EXPECT_EQ(label.data(Qt::AccessibleTextRole).toString(), QString::fromUtf8(c.label));
        EXPECT_EQ(entry.data(Qt::AccessibleTextRole).toString(), QString::fromUtf8(c.entry));
        // The marks are the description of both the label cell and the entry cell. A day without
        // marks has an empty description.
        EXPECT_EQ(entry.data(Qt::AccessibleDescriptionRole).toString(), QString::fromUtf8(c.marks));
        EXPECT_EQ(label.data(Qt::AccessibleDescriptionRole).toString(), QString::fromUtf8(c.marks));
    }
    // Qt's table hands the roles on as the cells' name and description.
    QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(f.Grid("yearList"))->tableInterface();
    ASSERT_NE(table, nullptr);
    QAccessibleInterface* cell = table->cellAt(Day(2026, 12, 13).DayOfYear() - 1, YearListModel::EntryColumn);
    ASSERT_NE(cell, nullptr);
    // 13.12.2026 has no entries, so the entry cell's name is the bare weekday and date.
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("Sonntag, 13.12.2026"));
    EXPECT_EQ(cell->text(QAccessible::Description), QStringLiteral("Sonntag, 3. Advent, heute"));
}

TEST_F(AccessibilityTest, EveryControlOfEveryViewHasAName) {
    using Show = void (MainWindow::*)();
    // Each view is shown in turn through a pointer to a MainWindow member function, and then every
    // widget of the window is checked.
    for (const Show show : {&MainWindow::showDates, &MainWindow::showPlanner, &MainWindow::showTasks,
                            &MainWindow::showSearch, &MainWindow::showSchoolHolidays}) {
        (f.window.get()->*show)();
        QApplication::processEvents();
        for (QWidget* widget : f.window->findChildren<QWidget*>()) {
            // Widgets that never take focus, are hidden within the window, or hand focus to a
            // proxy are skipped. A proxy is checked on its own if it is a child of the window.
            if (widget->focusPolicy() == Qt::NoFocus || !widget->isVisibleTo(f.window.get()) || widget->focusProxy())
                continue;
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
            ASSERT_NE(iface, nullptr);
            // Trimming makes a name of spaces alone fail as well. The class name and object name
            // identify the widget in the failure message.
            EXPECT_FALSE(iface->text(QAccessible::Name).trimmed().isEmpty())
                << widget->metaObject()->className() << ' ' << widget->objectName().toStdString();
        }
    }
}

TEST_F(AccessibilityTest, TheNotesReasonsAreReadWithoutPointingAtThem) {
    // A planner year the school-holiday file lacks: its note's details.
    f.Year().selectDay(Day(2027, 3, 1));
    f.window->showPlanner();
    QApplication::processEvents();
    auto* note = f.Label("goToNote");
    EXPECT_FALSE(note->text().isEmpty());
    // The note's reason is also its accessible description, so a screen reader reads it without
    // the tooltip having to be shown.
    EXPECT_EQ(note->accessibleDescription(), note->toolTip());
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(&Planner())->text(QAccessible::Description).isEmpty());
}

}  // namespace
}  // namespace datolino::test
