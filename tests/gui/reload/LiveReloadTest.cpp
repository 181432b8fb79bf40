#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>

#include "gui/lists/RecordListModel.h"
#include "gui/reload/LiveReload.h"
#include "gui/support/GuiTest.h"

namespace datolino::test {
namespace {

std::string Task(const char* subject, const char* category, const char* date = "15.03.2027") {
    return RecordLine({{2, "1"}, {3, date}, {10, subject}, {12, category}, {15, "0"}, {24, "1"}});
}

const char* kCategories = "Arbeit\r\nHaus";
const char* kTable = "Kalender=Arbeit\x02\x02\x02" "0\x02" "0\x01" "Familie\x02\x02\x02" "0\x02" "0";

class LiveReloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        f.Open(AppointmentText(kCategories, kTable,
                               Task("Steuer", "Arbeit") + "\n" + Task("Fenster putzen", "Haus") + "\n" +
                                   RecordLine({{2, "0"}, {3, "16.03.2027"}, {10, "Zahnarzt"}, {12, "Haus"}, {36, "Familie"}})));
        file = f.dir.path() / "t.dbdat";
        // The user looks at 2027, 16.03. selected, searches, filters the tasks and hides Arbeit.
        f.Year().showYear(2027, Day(2027, 3, 16));
        f.Child<QLineEdit>("searchEdit")->setText(QStringLiteral("Zahnarzt"));
        f.Search().search();
        f.session().calendar().SelectByName({"Familie"});
        f.window->showTasks();
        f.Choose("categoryBox", f.Combo("categoryBox")->findText(QStringLiteral("Haus")));
        ASSERT_EQ(f.Filter().category(), "Haus");
        f.messages.clear();
    }
    // Writes Text the way editors and sync tools save: a new file renamed over the old one.
    void ReplaceByRename(const std::string& text) {
        const auto temp = f.dir.Write(".t.dbdat.neu", text);
        std::filesystem::rename(temp, file);
    }
    bool WaitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 5000); }
    QString Note() { return f.Label("reloadNote")->isVisible() ? f.Label("reloadNote")->text().trimmed() : QString(); }

    MainWindowFixture f;
    std::filesystem::path file;
};

TEST_F(LiveReloadTest, AChangedFileIsShownWithViewYearDayFilterSearchAndCalendarsKept) {
    ReplaceByRename(AppointmentText(kCategories, kTable,
                                    Task("Steuer", "Arbeit") + "\n" + Task("Fenster putzen", "Haus") + "\n" +
                                        RecordLine({{2, "0"}, {3, "16.03.2027"}, {10, "Zahnarzt"}, {12, "Haus"}, {36, "Familie"}}) +
                                        "\n" + Task("Keller", "Haus") + "\n" +
                                        RecordLine({{2, "0"}, {3, "16.03.2027"}, {10, "Zahnarzt 2"}, {12, "Haus"}, {36, "Arbeit"}})));
    ASSERT_TRUE(WaitFor([&] { return f.session().calendar().RecordCount() == 5; }));
    EXPECT_EQ(f.window->currentView(), MainWindow::View::Tasks);
    EXPECT_EQ(f.Filter().category(), "Haus");
    EXPECT_EQ(f.Combo("categoryBox")->currentText(), QStringLiteral("Haus"));
    EXPECT_EQ(f.Grid("taskList")->model()->rowCount(), 2);  // Fenster putzen, Keller
    EXPECT_EQ(f.Year().shownYear(), 2027);
    EXPECT_EQ(f.Year().selectedDay(), Day(2027, 3, 16));
    EXPECT_EQ(f.Label("selectedDay")->text(), QStringLiteral("16.03.2027"));
    EXPECT_EQ(f.session().calendar().Calendars().Caption(), "[Familie]");
    EXPECT_EQ(f.Label("calendarCaption")->text().trimmed(), QStringLiteral("[Familie]"));
    // The hidden calendar's new entry stays hidden; the search ran again on the new file.
    EXPECT_EQ(CellText(f.Grid("yearList"), 74, YearListModel::IdsColumn), QStringLiteral("2"));
    EXPECT_EQ(f.Child<QLineEdit>("searchEdit")->text(), QStringLiteral("Zahnarzt"));
    EXPECT_EQ(CellText(f.Grid("searchResults"), 0, RecordListModel::IdColumn), QStringLiteral("2"));
    EXPECT_EQ(Note(), QString());
    EXPECT_TRUE(f.messages.isEmpty()) << f.messages.join('\n').toStdString();

    // Writing in place is followed as well, after the rename replaced the watched file.
    f.dir.Write("t.dbdat", AppointmentText(kCategories, kTable, Task("Nur noch eine", "Haus")));
    ASSERT_TRUE(WaitFor([&] { return f.session().calendar().RecordCount() == 1; }));
    EXPECT_EQ(CellText(f.Grid("taskList"), 0, RecordListModel::IdColumn), QStringLiteral("0"));
    EXPECT_EQ(CellText(f.Grid("searchResults"), 0, RecordListModel::IdColumn), QString());
}

TEST_F(LiveReloadTest, AMissingOrBrokenFileKeepsTheLastGoodStateAndSaysSoBesideTheTodayLine) {
    std::filesystem::remove(file);
    ASSERT_TRUE(WaitFor([&] { return !Note().isEmpty(); }));
    EXPECT_EQ(Note(), QStringLiteral("Datei nicht lesbar – Stand von 18:05"));
    EXPECT_FALSE(f.Label("reloadNote")->toolTip().isEmpty());
    EXPECT_EQ(f.session().calendar().RecordCount(), 3u);
    EXPECT_EQ(f.Grid("taskList")->model()->rowCount(), 1);
    EXPECT_EQ(f.Year().selectedDay(), Day(2027, 3, 16));
    // The minute timer writes the today line, not the note.
    f.window->updateTodayLine();
    EXPECT_EQ(Note(), QStringLiteral("Datei nicht lesbar – Stand von 18:05"));

    // A broken calendar table fails the same way; the file is still watched.
    QSignalSpy reloads(f.window->findChild<LiveReload*>(), &LiveReload::reloadFinished);
    f.dir.Write("t.dbdat", AppointmentText(kCategories, "Kalender=Arbeit\x02\x02\x02x\x02" "0", Task("A", "Haus")));
    ASSERT_TRUE(reloads.wait(5000));
    EXPECT_EQ(Note(), QStringLiteral("Datei nicht lesbar – Stand von 18:05"));
    EXPECT_EQ(f.session().calendar().RecordCount(), 3u);

    // Back by a rename, with records whose dates are bad: counted in the note, listed in its tooltip.
    ReplaceByRename(AppointmentText(kCategories, kTable,
                                    Task("Steuer", "Arbeit") + "\n" + Task("Kaputt", "Haus", "31.02.2027") + "\n" +
                                        Task("Auch kaputt", "Haus", "32.01.2027") + "\n" +
                                        Task("Noch eins", "Haus", "00.01.2027")));
    ASSERT_TRUE(WaitFor([&] { return f.session().calendar().RecordCount() == 4; }));
    EXPECT_EQ(Note(), QStringLiteral("3 Datensätze übersprungen"));
    EXPECT_TRUE(f.Label("reloadNote")->toolTip().contains(QStringLiteral("„31.02.2027“")));
    EXPECT_TRUE(f.messages.isEmpty()) << f.messages.join('\n').toStdString();

    // An explicit open keeps its rule: after a failed one nothing of the old file remains.
    f.window->openFileGuarded(QString::fromStdString((f.dir.path() / "fehlt.dbdat").string()));
    EXPECT_EQ(f.messages.size(), 1);
    EXPECT_EQ(f.session().calendar().RecordCount(), 0u);
    EXPECT_EQ(Note(), QString());
}

}  // namespace
}  // namespace datolino::test
