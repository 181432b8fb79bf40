#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "gui/details/DayDetailsDialog.h"
#include "gui/lists/RecordListModel.h"
#include "gui/planner/PlannerView.h"
#include "gui/support/GuiTest.h"

namespace datolino::test {
namespace {

namespace fs = std::filesystem;

std::string Event(const std::string& uid, const std::string& start, const std::string& subject) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTART;VALUE=DATE:" + start +
           "\r\nSUMMARY:" + subject + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

// The README's example folder, copied so that a test may change it.
class CalendarFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
        folder = f.dir.path() / "kalender";
        fs::copy(DATOLINO_SOURCE_DIR "/examples/kalender", folder, fs::copy_options::recursive);
        f.window->openFileGuarded(QString::fromStdString(folder.string()));
        QApplication::processEvents();
        ASSERT_TRUE(f.messages.isEmpty()) << f.messages.join('\n').toStdString();
    }
    QString Entry(Day day) {
        f.Year().showYear(day.Year(), day);
        return CellText(f.Grid("yearList"), day.DayOfYear() - 1, YearListModel::EntryColumn).trimmed();
    }
    bool WaitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 5000); }
    QString Note() { return f.Label("reloadNote")->isVisible() ? f.Label("reloadNote")->text().trimmed() : QString(); }

    MainWindowFixture f;
    fs::path folder;
};

TEST_F(CalendarFolderTest, EveryViewShowsTheFolderWithItsCalendarsAndGermanDetails) {
    std::vector<std::string> names;
    for (const CalendarState::Item& item : f.session().calendar().Calendars().Items()) names.push_back(item.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Alle Kalender", "Arbeit", "Familie"}));
    EXPECT_EQ(Entry(Day(2026, 12, 16)), QStringLiteral("16:00 Telefonat mit New York"));
    EXPECT_EQ(Entry(Day(2026, 12, 21)), QString());  // moved to the 22nd

    QStringList items;
    QString first;
    WhenModal([&](QWidget* dialog) {
        auto* details = qobject_cast<DayDetailsDialog*>(dialog);
        ASSERT_NE(details, nullptr);
        auto* list = Find<QListWidget>(details, "entryList");
        for (int i = 0; i < list->count(); ++i) items << list->item(i)->text().trimmed();
        first = Find<QPlainTextEdit>(details, "detailsText")->toPlainText();
        details->reject();
    });
    QTableView* grid = f.Grid("yearList");
    grid->setCurrentIndex(grid->model()->index(Day(2026, 12, 22).DayOfYear() - 1, YearListModel::EntryColumn));
    f.Year().openDetails();
    EXPECT_EQ(items, (QStringList{QStringLiteral("10:00 Teambesprechung (Jahresrückblick)"),
                                  QStringLiteral("Restmüll rausstellen")}));
    EXPECT_EQ(first, QStringLiteral("Feiertag: Winteranfang\nTermin\nKalender: Arbeit\n"
                                    "Betreff: Teambesprechung (Jahresrückblick)\nOrt: Raum 2.14\n"
                                    "Uhrzeit: 10:00 - 11:00\nKategorie: Besprechung\n"));

    f.window->showPlanner();
    const QStringList cell = f.window->findChild<PlannerView*>()->cellTexts(Day(2026, 12, 16));
    EXPECT_EQ(cell.value(1).left(10), QStringLiteral("16:00 Tele")) << cell.join(u'|').toStdString();  // elided

    f.window->showTasks();
    EXPECT_EQ(f.Grid("taskList")->model()->rowCount(), 2);
    EXPECT_NE(f.Combo("categoryBox")->findText(QStringLiteral("Besprechung")), -1);

    f.Child<QLineEdit>("searchEdit")->setText(QStringLiteral("hallenbad"));
    f.Search().search();
    EXPECT_EQ(CellText(f.Grid("searchResults"), 0, RecordListModel::IdColumn), QStringLiteral("9"));
    EXPECT_EQ(f.Grid("searchResults")->model()->rowCount(), 1);
}

TEST_F(CalendarFolderTest, AFileAddedChangedOrRemovedInTheFolderIsShown) {
    const fs::path added = folder / "familie" / "zoo.ics";
    f.dir.Write("kalender/familie/zoo.ics", Event("zoo", "20261215", "Zoo"));
    ASSERT_TRUE(WaitFor([&] { return f.session().calendar().RecordCount() == 13; }));
    EXPECT_EQ(Entry(Day(2026, 12, 15)), QStringLiteral("Zoo"));

    f.dir.Write("kalender/familie/zoo.ics", Event("zoo", "20261215", "Tierpark"));
    ASSERT_TRUE(WaitFor([&] { return Entry(Day(2026, 12, 15)) == QStringLiteral("Tierpark"); }));

    fs::remove(added);
    ASSERT_TRUE(WaitFor([&] { return f.session().calendar().RecordCount() == 12; }));
    EXPECT_EQ(Entry(Day(2026, 12, 15)), QString());
    EXPECT_EQ(Note(), QString());

    // A component that cannot be read is counted beside the today line; the rest still shows.
    f.dir.Write("kalender/arbeit/kaputt.ics",
                "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:ohne Beginn\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    ASSERT_TRUE(WaitFor([&] { return f.session().calendar().RecordCount() == 13; }));
    EXPECT_EQ(Note(), QStringLiteral("1 Datensatz übersprungen"));
    EXPECT_EQ(Entry(Day(2026, 12, 16)), QStringLiteral("16:00 Telefonat mit New York"));
    EXPECT_TRUE(f.messages.isEmpty()) << f.messages.join('\n').toStdString();
}

}  // namespace
}  // namespace datolino::test
