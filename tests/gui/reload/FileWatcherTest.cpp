#include "gui/reload/FileWatcher.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>

#include "support/TestFiles.h"

namespace datolino::test {
namespace {

// Short, so that the tests wait little; long enough that writes made one after another fall in it.
constexpr int kQuietMs = 50;

class FileWatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        file = dir.Write("t.dbdat", "eins");
        watcher.watch(QString::fromStdString(file.string()));
    }
    // Whether Settled comes, and then no second time within a few quiet periods.
    bool SettlesOnce() {
        const bool settled = spy.wait(5000);
        const bool again = spy.wait(4 * kQuietMs);
        spy.clear();
        return settled && !again;
    }
    // Whether nothing settles within a few quiet periods.
    bool StaysQuiet() {
        const bool settled = spy.wait(4 * kQuietMs);
        spy.clear();
        return !settled;
    }

    TempDir dir;
    std::filesystem::path file;
    FileWatcher watcher{nullptr, kQuietMs};
    QSignalSpy spy{&watcher, &FileWatcher::settled};
};

TEST_F(FileWatcherTest, ABurstOfWritesSettlesOnceAfterTheQuietPeriod) {
    // Each write is seen before the next, as a program saving in steps is.
    for (const char* text : {"zwei", "drei", "vier"}) {
        dir.Write("t.dbdat", text);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(spy.count(), 0);  // still inside the quiet period of the last write
    EXPECT_TRUE(SettlesOnce());
    dir.Write("anderes.txt", "nichts");
    EXPECT_TRUE(StaysQuiet());
}

TEST_F(FileWatcherTest, FollowsTheFileAcrossAReplaceByRenameAndATimeWithoutIt) {
    const auto temp = dir.Write(".t.dbdat.neu", "ersetzt");
    std::filesystem::rename(temp, file);
    EXPECT_TRUE(SettlesOnce());
    dir.Write("t.dbdat", "danach an Ort und Stelle geändert");
    EXPECT_TRUE(SettlesOnce());

    std::filesystem::remove(file);
    EXPECT_TRUE(SettlesOnce());
    dir.Write("t.dbdat", "wieder da");
    EXPECT_TRUE(SettlesOnce());
    dir.Write("t.dbdat", "und noch einmal");
    EXPECT_TRUE(SettlesOnce());
}

TEST_F(FileWatcherTest, InAFolderOnlyTheFilesItsCalendarIsReadFromCount) {
    const std::filesystem::path folder = dir.path() / "kalender";
    dir.Write("kalender/a.ics", "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
    std::filesystem::create_directories(folder / "leer");
    watcher.watch(QString::fromStdString(folder.string()));

    dir.Write("kalender/notiz.txt", "kein Kalender");
    EXPECT_TRUE(StaysQuiet());
    dir.Write("kalender/leer/neu.ics", "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
    EXPECT_TRUE(SettlesOnce());
    dir.Write("kalender/displayname", "Mein Kalender\n");
    EXPECT_TRUE(SettlesOnce());
    std::filesystem::remove(folder / "a.ics");
    EXPECT_TRUE(SettlesOnce());
}

}  // namespace
}  // namespace datolino::test
