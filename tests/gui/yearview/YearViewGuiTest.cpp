#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableView>

#include "gui/support/GuiTest.h"
#include "gui/details/DayDetailsDialog.h"
#include "gui/yearview/GoToDialog.h"

namespace datolino::test {
namespace {

// Records: 0 timed on 14.12., 1 all-day on 15.12., 2 and 3 on 16.12., 4–6 on 17.12., 7 on
// 25.12. (a public holiday), nothing on 24.12. (Heiligabend) and 20.12. (a Sunday).
std::string December() {
    auto rec = [](const char* date, const char* subject, const char* allDay, const char* time = "08:00") {
        return RecordLine({{2, "0"}, {3, date}, {4, time}, {5, "09:00"}, {6, "0"}, {7, "0"}, {8, "0"}, {9, "0"},
                           {10, subject}, {11, "Zeile eins\x02Zeile zwei"}, {12, "Privat"}, {13, "0"}, {14, "0"},
                           {15, "0"}, {16, "0"}, {17, "1"}, {22, "Praxis"}, {24, allDay}});
    };
    return AppointmentText("", "",
                           rec("14.12.2026", "Zahnarzt", "0") + "\n" + rec("15.12.2026", "Urlaub", "1") + "\n" +
                               rec("16.12.2026", "Eins", "0") + "\n" + rec("16.12.2026", "Zwei", "1") + "\n" +
                               rec("17.12.2026", "A", "1") + "\n" + rec("17.12.2026", "B", "1") + "\n" +
                               rec("17.12.2026", "C", "1") + "\n" + rec("25.12.2026", "Gans", "1"));
}

constexpr int kRow13Dec = 346;  // 13.12.2026, a Sunday and "today" in these tests

class YearViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        f.window->resize(400, 700);
        f.Open(December());
        QApplication::processEvents();
    }
    YearRowView Row(int row) const { return f.YearModel().rowView(row); }
    QTableView* Grid() const { return f.Grid("yearList"); }
    QModelIndex Index(int row, int column = YearListModel::EntryColumn) const {
        return f.YearModel().index(row, column);
    }
    QRect Cell(int row, int column) const { return Grid()->visualRect(Index(row, column)); }
    QImage Grab() const { return Grid()->viewport()->grab().toImage(); }
    QString SelectedDay() const { return f.Label("selectedDay")->text(); }
    MainWindowFixture f;
};

TEST_F(YearViewTest, ListsTheEntriesOfEachDayAndDescribesWhatTheCellShows) {
    EXPECT_EQ(CellText(Grid(), kRow13Dec + 1, YearListModel::IdsColumn), QStringLiteral("0"));
    EXPECT_EQ(CellText(Grid(), kRow13Dec + 4, YearListModel::IdsColumn), QStringLiteral("4,5,6"));
    EXPECT_EQ(CellText(Grid(), kRow13Dec, YearListModel::LabelColumn), QStringLiteral("S 13.12"));

    EXPECT_EQ(Row(kRow13Dec + 1).text, "08:00 Zahnarzt");
    EXPECT_EQ(Row(kRow13Dec + 2).text, "Urlaub");
    EXPECT_EQ(Row(kRow13Dec + 3).text, " 2 Termine vorhanden...");
    EXPECT_EQ(Row(kRow13Dec + 4).text, " 3 Termine vorhanden...");
    EXPECT_EQ(Row(kRow13Dec + 11).kind, YearRowView::Entry::HolidayName);
    EXPECT_EQ(Row(kRow13Dec + 11).text, "Heiligabend");
    EXPECT_FALSE(Row(kRow13Dec + 11).marked);
    EXPECT_TRUE(Row(kRow13Dec + 12).marked);  // 1. Weihnachtstag, with its entry shown
    EXPECT_EQ(Row(kRow13Dec + 12).text, "Gans");
    EXPECT_TRUE(Row(kRow13Dec).today);
    EXPECT_FALSE(Row(kRow13Dec + 1).today);
}

TEST_F(YearViewTest, DrawsTodayYellowAndMarkedDaysRedWithAGrayLine) {
    Grid()->scrollTo(Index(kRow13Dec), QAbstractItemView::PositionAtTop);
    Grid()->setCurrentIndex(Index(kRow13Dec + 2));
    QApplication::processEvents();
    const QImage image = Grab();

    const QRect today = Cell(kRow13Dec, 2);
    EXPECT_EQ(image.pixelColor(today.right() - 3, today.top() + 2), QColor(0xFF, 0xFF, 0x00));
    const QRect sunday = Cell(kRow13Dec + 7, 0);  // 20.12.: red label, gray line across the row
    EXPECT_TRUE(HasPixelNear(image, sunday.adjusted(0, 0, 0, -1), QColor(0xFF, 0x00, 0x00)));
    EXPECT_EQ(image.pixelColor(Cell(kRow13Dec + 7, 2).right() - 3, sunday.bottom()), QColor(0x80, 0x80, 0x80));
    const QRect monday = Cell(kRow13Dec + 1, 0);
    EXPECT_FALSE(HasPixelNear(image, monday, QColor(0xFF, 0x00, 0x00)));
    const QRect christmasEve = Cell(kRow13Dec + 11, 2);  // small red name, black date
    EXPECT_TRUE(HasPixelNear(image, christmasEve, QColor(0xFF, 0x00, 0x00)));
    EXPECT_FALSE(HasPixelNear(image, Cell(kRow13Dec + 11, 0), QColor(0xFF, 0x00, 0x00)));
    // The selected day is not yellow; today stays yellow in another year's list only if it is shown.
    const QRect selected = Cell(kRow13Dec + 2, 2);
    EXPECT_NE(image.pixelColor(selected.right() - 3, selected.top() + 2), QColor(0xFF, 0xFF, 0x00));

    f.Year().showYear(2027, Day(2027, 12, 13));
    for (int row = 0; row < f.YearModel().rowCount(); ++row) ASSERT_FALSE(Row(row).today) << row;
}

TEST_F(YearViewTest, TheDatePanelFollowsTheSelectedRow) {
    f.Year().showYear(2025, std::nullopt);
    Grid()->setCurrentIndex(Index(31));
    EXPECT_EQ(SelectedDay(), QStringLiteral("01.02.2025"));
    f.Year().showYear(2026, std::nullopt);
    EXPECT_EQ(Grid()->currentIndex().row(), 31);
    EXPECT_EQ(SelectedDay(), QStringLiteral("01.02.2026"));
}

TEST_F(YearViewTest, DetailsListTheDaysEntriesAndShowTheFirst) {
    Grid()->setCurrentIndex(Index(kRow13Dec + 3));
    QStringList items, memo;
    QString header;
    WhenModal([&](QWidget* dialog) {
        auto* details = qobject_cast<DayDetailsDialog*>(dialog);
        ASSERT_NE(details, nullptr);
        header = Find<QLabel>(details, "dateLabel")->text();
        for (int i = 0; i < Find<QListWidget>(details, "entryList")->count(); ++i) items << Find<QListWidget>(details, "entryList")->item(i)->text();
        memo << Find<QPlainTextEdit>(details, "detailsText")->toPlainText();
        Find<QListWidget>(details, "entryList")->setCurrentRow(1);
        memo << Find<QPlainTextEdit>(details, "detailsText")->toPlainText();
        details->reject();
    });
    f.Year().openDetails();
    EXPECT_EQ(header, QStringLiteral("16.12.2026"));
    EXPECT_EQ(items, (QStringList{QStringLiteral(" 08:00 Eins"), QStringLiteral(" Zwei")}));
    ASSERT_EQ(memo.size(), 2);
    EXPECT_EQ(memo[0], QStringLiteral("Termin\nKalender: Alle Kalender\nBetreff: Eins\nOrt: Praxis\n"
                                      "Uhrzeit: 08:00 - 09:00\nKategorie: Privat\nZeile eins\nZeile zwei"));
    EXPECT_TRUE(memo[1].startsWith(QStringLiteral("Termin\nKalender: Alle Kalender\nBetreff: Zwei\nOrt: Praxis\n"
                                                  "Kategorie: Privat")));
}

TEST_F(YearViewTest, DetailsOfAFreeHolidayShowOnlyItsName) {
    Grid()->setCurrentIndex(Index(kRow13Dec + 11));
    WhenModal([](QWidget* dialog) {
        auto* details = qobject_cast<DayDetailsDialog*>(dialog);
        ASSERT_NE(details, nullptr);
        EXPECT_EQ(Find<QListWidget>(details, "entryList")->count(), 0);
        EXPECT_EQ(Find<QPlainTextEdit>(details, "detailsText")->toPlainText(), QStringLiteral("Feiertag: Heiligabend"));
        details->reject();
    });
    f.Year().openDetails();
}

TEST_F(YearViewTest, GoesToTheTwentyNinthOfFebruary2028) {
    // The load went to today.
    const QDate selected = QDate::fromString(SelectedDay(), QStringLiteral("dd.MM.yyyy"));
    ASSERT_TRUE(selected.isValid());
    WhenModal([selected](QWidget* dialog) {
        auto* getDate = qobject_cast<GoToDialog*>(dialog);
        ASSERT_NE(getDate, nullptr);
        EXPECT_EQ(Find<QCalendarWidget>(getDate, "calendar")->selectedDate(), selected);
        EXPECT_EQ(Find<QCalendarWidget>(getDate, "calendar")->firstDayOfWeek(), Qt::Monday);
        Find<QCalendarWidget>(getDate, "calendar")->setSelectedDate(QDate(2028, 2, 29));
        getDate->accept();
    });
    f.Year().openGoToDialog();
    EXPECT_EQ(f.Year().shownYear(), 2028);
    EXPECT_EQ(f.YearModel().rowCount(), 366);
    EXPECT_EQ(Grid()->verticalScrollBar()->value(), 59);
    EXPECT_EQ(Grid()->currentIndex().row(), 59);
    EXPECT_EQ(SelectedDay(), QStringLiteral("29.02.2028"));
    EXPECT_EQ(Grid()->rowAt(0), 59);
}

TEST_F(YearViewTest, TheGoToDialogOpensAtTheSelectedDay) {
    f.Year().showYear(2031, std::nullopt);
    Grid()->setCurrentIndex(Index(40));
    QDate shown;
    WhenModal([&shown](QWidget* dialog) {
        shown = Find<QCalendarWidget>(dialog, "calendar")->selectedDate();
        QMetaObject::invokeMethod(dialog, "reject");
    });
    f.Year().openGoToDialog();
    EXPECT_EQ(shown, QDate(2031, 2, 10));
}

TEST_F(YearViewTest, GoingNearTheYearsEndSelectsTheDayAsFarUpAsTheListGoes) {
    WhenModal([](QWidget* dialog) {
        auto* getDate = qobject_cast<GoToDialog*>(dialog);
        Find<QCalendarWidget>(getDate, "calendar")->setSelectedDate(QDate(2026, 12, 30));
        getDate->accept();
    });
    f.Year().openGoToDialog();
    const int top = Grid()->verticalScrollBar()->value();
    EXPECT_LT(top, 363);
    EXPECT_EQ(top, Grid()->verticalScrollBar()->maximum());
    EXPECT_EQ(Grid()->currentIndex().row(), 363);
    EXPECT_EQ(SelectedDay(), QStringLiteral("30.12.2026"));
}

// A window shown and at once given a file goes to the day of that load, not to the day its
// start-up went to before it was shown.
TEST(YearViewStart, TheLastGoToWinsOverOneWaitingForTheFirstShow) {
    TempDir dir;
    MainWindow window(QString::fromStdString((dir.path() / "Datolino.ini").string()));
    window.session().setClock([] { return QDateTime(QDate(2026, 3, 10), QTime(9, 0)); });
    window.show();
    window.openFile(QString::fromStdString(dir.Write("a.dbdat", AppointmentText("", "", RecordLine({{3, "01.01.2026"}}))).string()));
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("selectedDay"))->text(), QStringLiteral("10.03.2026"));
}

// The list scrolls by whole rows: at its end, too, the top row starts at the top edge.
TEST_F(YearViewTest, AtTheEndTheTopRowIsWhole) {
    f.window->resize(240, 320);
    QApplication::processEvents();
    QScrollBar* bar = Grid()->verticalScrollBar();
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    const int top = Grid()->rowAt(0);
    EXPECT_EQ(top, bar->value());
    EXPECT_EQ(Cell(top, 2).top(), 0);
    const int last = f.YearModel().rowCount() - 1;
    EXPECT_LE(Cell(last, 2).bottom(), Grid()->viewport()->height() - 1);  // the last row is whole too
    bar->setValue(bar->maximum() - 1);
    QApplication::processEvents();
    EXPECT_EQ(Cell(Grid()->rowAt(0), 2).top(), 0);
}

// The bar buttons fill their bars between the bars' lines: 59 x 21 in a bar with both lines,
// 59 x 22 in the go-to bar, which has only the bottom one.
TEST_F(YearViewTest, TheBarButtonsFillTheirBars) {
    f.window->resize(240, 320);
    f.window->showSearch();
    QApplication::processEvents();
    EXPECT_EQ(f.Child<QWidget>("searchButton")->geometry(), QRect(0, 1, 59, 21));
    EXPECT_EQ(f.Child<QWidget>("calendarButton")->geometry(), QRect(0, 1, 59, 21));
    f.window->showDates();
    QApplication::processEvents();
    EXPECT_EQ(f.Child<QWidget>("goToButton")->geometry(), QRect(0, 0, 59, 22));
}

TEST_F(YearViewTest, CancellingTheGoToDialogChangesNothing) {
    Grid()->setCurrentIndex(Index(100));
    const int scroll = Grid()->verticalScrollBar()->value();
    WhenModal([](QWidget* dialog) {
        auto* getDate = qobject_cast<GoToDialog*>(dialog);
        Find<QCalendarWidget>(getDate, "calendar")->setSelectedDate(QDate(2030, 1, 1));
        getDate->reject();
    });
    f.Year().openGoToDialog();
    EXPECT_EQ(f.Year().shownYear(), 2026);
    EXPECT_EQ(Grid()->currentIndex().row(), 100);
    EXPECT_EQ(Grid()->verticalScrollBar()->value(), scroll);
}

}  // namespace
}  // namespace datolino::test
