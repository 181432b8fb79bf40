/*
 * Checks that dropping URLs onto the main window opens calendars the way the Open command does.
 * One .dbdat file, one .ics file or a folder of .ics files is loaded and shown in the year list.
 * Any other drop is refused with exactly one message, and the file loaded before stays. The Drop
 * helper sends a drag-enter and then a drop to the window's centre, then runs pending events so
 * the checks see the result.
 */
#include "gui/mainwindow/FileDrop.h"

#include <gtest/gtest.h>

#include <QDropEvent>
#include <QMimeData>

#include "gui/support/GuiTest.h"

namespace datolino::test {
namespace {

QUrl Local(const std::filesystem::path& file) { return QUrl::fromLocalFile(QString::fromStdString(file.string())); }

// Drops Urls onto the middle of the window as a file manager does.
void Drop(MainWindowFixture& f, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    const QPointF middle(f.window->width() / 2.0, f.window->height() / 2.0);
    // The enter event must be accepted for every drop, including ones refused later. Those drops
    // are only turned down in the drop handler, with a message.
    QDragEnterEvent enter(middle.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.window.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.window.get(), &drop);
    // Runs queued work started by the drop before the caller's assertions read the session and
    // view.
    QApplication::processEvents();
}

TEST(FileDrop, OneDbdatFileIsOpenedAsTheOpenCommandOpensIt) {
    MainWindowFixture f;
    const auto file = f.dir.Write("Gezogen.DBDAT", AppointmentText("", "", RecordLine({{3, "14.12.2026"}, {10, "A"}})));
    // Moves to another year and view first, so the drop has to switch the window back to Dates and
    // to 2026.
    f.Year().showYear(2030, std::nullopt);
    f.window->showTasks();
    Drop(f, {Local(file)});
    EXPECT_TRUE(f.messages.isEmpty()) << f.messages.join('\n').toStdString();
    EXPECT_EQ(f.session().loadedFile(), QString::fromStdString(file.string()));
    EXPECT_EQ(f.window->currentView(), MainWindow::View::Dates);
    EXPECT_EQ(f.Year().shownYear(), 2026);
    // Row 347 is 14.12.2026 (the year's 348th day, counted from 0). Id "0" is the dropped file's
    // only record.
    EXPECT_EQ(CellText(f.Grid("yearList"), 347, YearListModel::IdsColumn), QStringLiteral("0"));
}

// An iCalendar file and a folder of them open as well.
TEST(FileDrop, AnIcsFileOrAFolderOfThemIsOpened) {
    MainWindowFixture f;
    const std::string event = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:1\r\nDTSTART;VALUE=DATE:20261214\r\n"
                              "SUMMARY:Aus dem Kalender\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    const auto file = f.dir.Write("termin.ics", event);
    std::filesystem::create_directory(f.dir.path() / "ordner");
    f.dir.Write("ordner/a.ics", event);
    // Another event: a copy of the same UID would be one version of it, shown once.
    f.dir.Write("ordner/b.ics", std::string(event).replace(event.find("UID:1"), 5, "UID:2"));
    // The single file loads 1 record. The folder loads 2 because a.ics and b.ics carry different
    // UIDs.
    for (const auto& [path, records] : {std::pair{file, 1u}, std::pair{f.dir.path() / "ordner", 2u}}) {
        Drop(f, {Local(path)});
        EXPECT_TRUE(f.messages.isEmpty()) << f.messages.join('\n').toStdString();
        EXPECT_EQ(f.session().calendar().RecordCount(), records);
        EXPECT_EQ(CellText(f.Grid("yearList"), 347, YearListModel::EntryColumn), records == 1 ? QStringLiteral("Aus dem Kalender")
                                                                                              : QStringLiteral(" 2 Termine vorhanden..."));
    }
}

TEST(FileDrop, AnythingElseIsRefusedWithAMessageAndTheShownFileStays) {
    MainWindowFixture f;
    f.Open(AppointmentText("", "", RecordLine({{3, "14.12.2026"}, {10, "A"}})));
    const auto other = f.dir.Write("b.dbdat", AppointmentText("", "", ""));
    const auto text = f.dir.Write("notiz.txt", "Text");
    struct Case {
        QList<QUrl> urls;
        QString message;
    };
    // Two URLs are refused even though one is a valid .dbdat. A .txt file and a non-local URL each
    // get their own message.
    const Case cases[] = {
        {{Local(other), Local(text)},
         QStringLiteral("Bitte genau eine Kalenderdatei (*.dbdat, *.ics) oder einen Kalenderordner ablegen.")},
        {{Local(text)}, QStringLiteral("„notiz.txt“ ist keine Kalenderdatei (*.dbdat, *.ics).")},
        {{QUrl(QStringLiteral("https://example.org/t.dbdat"))},
         QStringLiteral("„https://example.org/t.dbdat“ ist keine Datei dieses Rechners.")},
    };
    for (const Case& c : cases) {
        f.messages.clear();
        Drop(f, c.urls);
        ASSERT_EQ(f.messages.size(), 1);
        EXPECT_EQ(f.messages[0], c.message);
        EXPECT_TRUE(f.session().loadedFile().endsWith(QStringLiteral("t.dbdat")));
        // Still 1 record, so the empty b.dbdat was never loaded in place of the opened file.
        EXPECT_EQ(f.session().calendar().RecordCount(), 1u);
    }
}

}  // namespace
}  // namespace datolino::test
