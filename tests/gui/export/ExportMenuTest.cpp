#include <gtest/gtest.h>

#include <QTimer>

#include <QAbstractButton>
#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QStandardPaths>

#include "gui/support/GuiTest.h"
#include "support/CliRun.h"

namespace datolino::test {
namespace {

std::string ExampleText() { return ReadBytes(std::filesystem::path(DATOLINO_SOURCE_DIR) / "examples" / "beispiel.dbdat"); }

// Triggers the menu entry Name and answers its save dialog with Target; an overwrite question is
// answered with yes. Target is the name the dialog suggests: the dialog selects its suggestion once it
// has listed its folder in the background, and a save dialog gives a typed name its filter's suffix,
// both of which would race a different name chosen at once.
void SaveThroughMenu(MainWindowFixture& f, const char* name, const std::filesystem::path& target) {
    WhenModal("QFileDialog", [target](QWidget* dialog) {
        auto* fd = qobject_cast<QFileDialog*>(dialog);
        fd->selectFile(QString::fromStdString(target.string()));
        if (std::filesystem::exists(target))
            WhenModal("QMessageBox", [](QWidget* box) { qobject_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click(); });
        QMetaObject::invokeMethod(fd, "accept");
    });
    f.Child<QAction>(name)->trigger();
}

// Shows only Privat (unlocked with its password) and Arbeit, as the calendar dialog would leave it.
void ShowPrivatAndArbeit(MainWindowFixture& f) {
    ASSERT_TRUE(f.session().calendar().Unlock("Privat", "Geheim42"));
    f.session().calendar().SelectByName({"Privat", "Arbeit"});
}

TEST(ExportMenu, WritesWhatTheCommandLineWritesForTheShownAndUnlockedCalendars) {
    MainWindowFixture f;
    f.Open(ExampleText(), "beispiel.dbdat");
    ShowPrivatAndArbeit(f);
    const auto opened = f.dir.path() / "beispiel.dbdat";
    const auto target = f.dir.path() / "beispiel.ics";
    SaveThroughMenu(f, "exportIcsAction", target);

    const CliResult cli = RunCommand(
        {"export-ics", opened.string(), "--calendars", "Arbeit,Privat", "--unlock", "Privat"}, "Geheim42\n");
    ASSERT_EQ(cli.status, 0) << cli.err;
    ASSERT_NE(cli.out.find("BEGIN:VEVENT"), std::string::npos);
    EXPECT_EQ(ReadBytes(target), cli.out);
    EXPECT_TRUE(f.messages.isEmpty()) << f.messages.join('\n').toStdString();

    // The stream differs from the one of all calendars without Privat: the selection counted.
    EXPECT_NE(ReadBytes(target), RunCommand({"export-ics", opened.string()}).out);
}

TEST(ExportMenu, NamesTheSkippedRecordsInOneMessage) {
    MainWindowFixture f;
    f.Open(AppointmentText("", "", RecordLine({{3, "31.02.2026"}, {10, "Kaputt"}}) + "\n" +
                                       RecordLine({{3, "30.02.2026"}, {10, "Auch kaputt"}}) + "\n" +
                                       RecordLine({{3, "14.12.2026"}, {10, "Gut"}})));
    f.messages.clear();  // the year list's own report of the bad records
    SaveThroughMenu(f, "exportIcsAction", f.dir.path() / "t.ics");
    ASSERT_EQ(f.messages.size(), 1);
    EXPECT_TRUE(f.messages[0].startsWith(QStringLiteral("2 Einträge wurden nicht exportiert, weil ein Datum ungültig ist:")))
        << f.messages[0].toStdString();
    EXPECT_TRUE(f.messages[0].contains(QStringLiteral("Datensatz 0: „31.02.2026“")));
    EXPECT_TRUE(f.messages[0].contains(QStringLiteral("Datensatz 1: „30.02.2026“")));
    EXPECT_NE(ReadBytes(f.dir.path() / "t.ics").find("SUMMARY:Gut"), std::string::npos);
}

// The opened file is refused before the question whether to overwrite it, and the save dialog
// stays open for another name.
TEST(ExportMenu, RefusesTheOpenedFileBeforeTheOverwriteQuestionAndKeepsTheDialogOpen) {
    MainWindowFixture f;
    // An appointment file named like an export, so that the dialog offers the opened file itself.
    f.Open(AppointmentText("", "", RecordLine({{3, "14.12.2026"}, {10, "Gut"}})), "t-2026.pdf");
    f.messages.clear();
    const auto opened = f.dir.path() / "t-2026.pdf";
    const std::string before = ReadBytes(opened);
    int questions = 0;
    bool stillOpen = false;
    WhenModal("QFileDialog", [&](QWidget* dialog) {
        auto* fd = qobject_cast<QFileDialog*>(dialog);
        fd->selectFile(QString::fromStdString(opened.string()));
        // Should the question come all the same, it is answered "Nein" and counted.
        QTimer answer;
        answer.setInterval(10);
        QObject::connect(&answer, &QTimer::timeout, [&questions] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ++questions;
                box->button(QMessageBox::No)->click();
            }
        });
        answer.start();
        QMetaObject::invokeMethod(fd, "accept", Qt::DirectConnection);
        answer.stop();
        stillOpen = fd->isVisible();
        fd->reject();
    });
    f.Child<QAction>("yearPdfAction")->trigger();
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(questions, 0);
    ASSERT_EQ(f.messages.size(), 1);
    EXPECT_TRUE(f.messages[0].contains(QStringLiteral("geöffnete Kalenderdatei"))) << f.messages[0].toStdString();
    EXPECT_EQ(ReadBytes(opened), before);
    QApplication::processEvents();
}

TEST(ExportMenu, WritesTheShownYearAsPdf) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "pdftotext fehlt";
    MainWindowFixture f;
    f.Open(AppointmentText("", "", RecordLine({{3, "14.12.2026"}, {10, "Weihnachtsfeier"}, {24, "1"}})));
    const auto target = f.dir.path() / "t-2026.pdf";
    SaveThroughMenu(f, "yearPdfAction", target);
    ASSERT_TRUE(f.messages.isEmpty()) << f.messages.join('\n').toStdString();
    const QString text = QString::fromStdString(PopplerOutput("pdftotext", target));
    EXPECT_TRUE(text.contains(QStringLiteral("Jahresübersicht 2026"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("[Alle Kalender] – t.dbdat")));
    EXPECT_TRUE(text.contains(QStringLiteral("Weihnachtsfeier")));
}

// The paper is a choice of the save dialog; the planner fills one page of it.
TEST(ExportMenu, WritesThePlannerOnThePaperChosenInTheDialog) {
    for (const char* tool : {"pdftotext", "pdfinfo"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) GTEST_SKIP() << tool << " fehlt";
    MainWindowFixture f;
    f.Open(AppointmentText("", "", RecordLine({{3, "14.12.2026"}, {10, "Weihnachtsfeier"}, {24, "1"}})));
    const auto target = f.dir.path() / "t-2026.pdf";
    QStringList filters;
    WhenModal("QFileDialog", [&filters, target](QWidget* dialog) {
        auto* fd = qobject_cast<QFileDialog*>(dialog);
        filters = fd->nameFilters();
        fd->selectNameFilter(filters.value(1));
        fd->selectFile(QString::fromStdString(target.string()));
        QMetaObject::invokeMethod(fd, "accept");
    });
    f.Child<QAction>("plannerPdfAction")->trigger();
    EXPECT_EQ(filters, (QStringList{"PDF, A4 quer (*.pdf)", "PDF, A3 quer (*.pdf)"}));
    ASSERT_TRUE(f.messages.isEmpty()) << f.messages.join('\n').toStdString();
    EXPECT_NE(PopplerOutput("pdfinfo", target).find("(A3)"), std::string::npos);
    const QString text = QString::fromStdString(PopplerOutput("pdftotext", target));
    for (const char* expected : {"Jahresplaner 2026", "Weihnachtsfeier", "t.dbdat", "Nordrhein-Westfalen"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
}

// Only an appointment file can be exported as iCalendar; for an iCalendar file or folder the
// entry is off and says nothing wrong about either.
TEST(ExportMenu, OffersTheICalendarExportOnlyForAnAppointmentFile) {
    MainWindowFixture f;
    QAction* exportIcs = f.Child<QAction>("exportIcsAction");
    const std::string event =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:a\r\nDTSTART;VALUE=DATE:20261214\r\n"
        "SUMMARY:A\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    f.Open(event, "k.ics");
    EXPECT_FALSE(exportIcs->isEnabled());
    f.Open(AppointmentText("", "", RecordLine({{3, "14.12.2026"}, {10, "Gut"}})));
    EXPECT_TRUE(exportIcs->isEnabled());
    f.dir.Write("ordner/a.ics", event);
    f.window->openFileGuarded(QString::fromStdString((f.dir.path() / "ordner").string()));
    ASSERT_TRUE(f.messages.isEmpty()) << f.messages.join('\n').toStdString();
    EXPECT_FALSE(exportIcs->isEnabled());
}

// The two PDFs of one year get names of their own, and each export dialog starts where the last
// export went, in the next run too.
TEST(ExportMenu, SuggestsANameForEachPdfAndStartsInTheFolderOfTheLastExport) {
    MainWindowFixture f;
    f.Open(AppointmentText("", "", RecordLine({{3, "14.12.2026"}, {10, "Gut"}})), "beispiel.dbdat");
    const std::filesystem::path out = f.dir.path() / "ausgaben";
    std::filesystem::create_directory(out);
    auto offered = [](MainWindow& window, const char* action) {
        QString folder;
        QString name;
        WhenModal("QFileDialog", [&](QWidget* dialog) {
            auto* fd = qobject_cast<QFileDialog*>(dialog);
            folder = fd->directory().absolutePath();
            name = Find<QLineEdit>(fd, "fileNameEdit")->text();
            fd->reject();
        });
        window.findChild<QAction*>(QString::fromLatin1(action))->trigger();
        return std::pair(folder, name);
    };
    const QString opened = QString::fromStdString(f.dir.path().string());
    EXPECT_EQ(offered(*f.window, "yearPdfAction"), std::pair(opened, QStringLiteral("beispiel-2026.pdf")));
    EXPECT_EQ(offered(*f.window, "plannerPdfAction"), std::pair(opened, QStringLiteral("beispiel-jahresplaner-2026.pdf")));

    SaveThroughMenu(f, "exportIcsAction", out / "beispiel.ics");
    ASSERT_TRUE(f.messages.isEmpty()) << f.messages.join('\n').toStdString();
    const QString kept = QString::fromStdString(out.string());
    EXPECT_EQ(offered(*f.window, "plannerPdfAction"), std::pair(kept, QStringLiteral("beispiel-jahresplaner-2026.pdf")));

    MainWindow next(QString::fromStdString((f.dir.path() / "Datolino.ini").string()));
    next.openFile(QString::fromStdString((f.dir.path() / "beispiel.dbdat").string()));
    EXPECT_EQ(offered(next, "yearPdfAction").first, kept);
}

}  // namespace
}  // namespace datolino::test
