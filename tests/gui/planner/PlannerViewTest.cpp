#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "core/calendars/Password.h"
#include "gui/details/DayDetailsDialog.h"
#include "gui/look/Zoom.h"
#include "gui/planner/PlannerPainter.h"
#include "gui/planner/PlannerView.h"
#include "gui/support/GuiTest.h"
#include "gui/yearview/GoToDialog.h"

namespace datolino::test {
namespace {

namespace colours = planner_colours;

// Nordrhein-Westfalen's Easter, summer and Christmas holidays of 2026, the last into 2027.
const char* kFerienD =
    "Ferien=Winter;Ostern/Frühjahr;Sommer;Weihnachten\r\n"
    "Jahr=2026\r\nNordrhein-Westfalen=;2026-03-30:30.03.-11.04.;2026-07-20:20.07.-01.09.;2026-12-21:21.12.-06.01.\r\n"
    "ENDE\r\n";

std::string Rec(const char* date, const char* subject, const char* allDay = "1", const char* endDate = "",
                const char* calendars = "") {
    return RecordLine({{2, "0"}, {3, date}, {4, "08:00"}, {5, "09:00"}, {10, subject}, {16, "0"}, {17, "1"},
                       {24, allDay}, {36, calendars}, {37, endDate}});
}

// Records: 0 timed on 14.12., 1–3 on 17.12., 4 on 25.12., 5 from 28.12. into 2027, 6–9 four at
// once from 10.03., 10 in the locked calendar on 15.12., 11–12 on 30.03., the first day of the
// Easter holidays.
std::string Entries() {
    const std::string table = "Kalender=Privat\x02\x02\x02" "1\x02" "0\x02" + ScramblePassword("geheim", kDefaultPasswordKey);
    return AppointmentText("", table,
                           Rec("14.12.2026", "Zahnarzt", "0") + "\n" + Rec("17.12.2026", "A") + "\n" +
                               Rec("17.12.2026", "B") + "\n" + Rec("17.12.2026", "C") + "\n" +
                               Rec("25.12.2026", "Gans") + "\n" + Rec("28.12.2026", "Skiurlaub", "1", "03.01.2027") +
                               "\n" + Rec("10.03.2026", "Messe", "1", "12.03.2026") + "\n" +
                               Rec("10.03.2026", "Kurs", "1", "13.03.2026") + "\n" +
                               Rec("10.03.2026", "Reise", "1", "11.03.2026") + "\n" +
                               Rec("10.03.2026", "Tagung", "1", "11.03.2026") + "\n" +
                               Rec("15.12.2026", "Geheim", "1", "", "Privat") + "\n" + Rec("30.03.2026", "Arzt") +
                               "\n" + Rec("30.03.2026", "Bank"));
}

// Texts match where the cell shows the expected one, whole or cut short with "…".
::testing::AssertionResult Shows(const QStringList& actual, const QStringList& expected) {
    bool same = actual.size() == expected.size();
    for (qsizetype i = 0; same && i < actual.size(); ++i)
        same = actual[i] == expected[i] || (actual[i].endsWith(QChar(0x2026)) && expected[i].startsWith(actual[i].chopped(1)));
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.join(QLatin1Char('|')).toStdString() << " instead of "
                                         << expected.join(QLatin1Char('|')).toStdString();
}

class PlannerViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        program.Write("FerienD.dat", kFerienD);
        f.session().setProgramDir(QString::fromStdString(program.path().string()) + QLatin1Char('/'));
        f.window->resize(1280, 1000);
        f.Open(Entries());
        f.window->showPlanner();
        QApplication::processEvents();
    }
    PlannerView& Planner() const { return *f.window->findChild<PlannerView*>(); }
    QImage Grab() const { return Planner().viewport()->grab().toImage(); }
    QColor Pixel(Day d, int dx, int dy) const {
        const QRect cell = Planner().cellRect(d);
        return Grab().pixelColor(dx >= 0 ? cell.left() + dx : cell.right() + dx + 1,
                                 dy >= 0 ? cell.top() + dy : cell.bottom() + dy + 1);
    }
    TempDir program;
    MainWindowFixture f;
};

TEST_F(PlannerViewTest, EachCellShowsItsDayWeekHolidaysAndEntries) {
    struct Case {
        Day day;
        QStringList texts;
    };
    for (const Case& c : {
             Case{Day(2026, 12, 14), {"14 M", "KW 51", "08:00 Zahnarzt"}},
             Case{Day(2026, 12, 15), {"15 D"}},  // its entry's calendar is locked
             Case{Day(2026, 12, 17), {"17 D", "3 Termine"}},
             Case{Day(2026, 12, 21), {"21 M", "KW 52", "Weihnachten"}},
             Case{Day(2026, 12, 24), {"24 D", "Heiligabend"}},
             Case{Day(2026, 12, 25), {"25 F", "1. Weihnachtstag", "Gans"}},
             Case{Day(2026, 12, 28), {"28 M", "KW 53", "Skiurlaub"}},
             Case{Day(2026, 7, 20), {"20 M", "KW 30", "Sommer"}},
             Case{Day(2026, 8, 1), {"1 S", "Sommer"}},
             Case{Day(2026, 3, 10), {"10 D", "+1", "4 Termine"}},  // four bars, three drawn
             Case{Day(2026, 3, 11), {"11 M", "+1"}},
             // The entries keep their line; the school holidays' name has what they leave.
             Case{Day(2026, 3, 30), {"30 M", "KW 14", "2 Termine", "Ostern/Frühjahr"}},
         }) {
        EXPECT_TRUE(Shows(Planner().cellTexts(c.day), c.texts)) << FormatDdMmYyyy(c.day);
    }
    EXPECT_TRUE(Planner().cellTexts(Day(2026, 3, 30)).contains(QStringLiteral("2 Termine")));  // whole, not cut
}

TEST_F(PlannerViewTest, PaintsWeekendsDaysOffBandsBarsAndMissingDays) {
    QApplication::processEvents();
    EXPECT_EQ(Pixel(Day(2026, 12, 19), -20, -4), colours::kWeekend);   // a Saturday
    EXPECT_EQ(Pixel(Day(2026, 12, 18), -20, -4), QColor(Qt::white));  // a Friday
    EXPECT_EQ(Pixel(Day(2026, 12, 25), -20, -4), colours::kDayOff);
    EXPECT_EQ(Pixel(Day(2026, 12, 24), 1, 10), colours::kSchoolHoliday);
    EXPECT_NE(Pixel(Day(2026, 12, 18), 1, 10), colours::kSchoolHoliday);
    EXPECT_EQ(Pixel(Day(2026, 12, 29), -3, 10), colours::Bar(0));  // the bar into the next year
    EXPECT_EQ(Pixel(Day(2026, 3, 11), -11, 10), colours::Bar(2));
    // 30 February lies two rows below the 28th.
    const QRect feb28 = Planner().cellRect(Day(2026, 2, 28));
    EXPECT_EQ(Grab().pixelColor(feb28.center() + QPoint(0, 2 * feb28.height())), colours::kMissing);
    // The red date of a Sunday and today's yellow label.
    const QImage image = Grab();
    const QRect sunday = Planner().cellRect(Day(2026, 12, 20));
    EXPECT_TRUE(HasPixelNear(image, sunday.adjusted(4, 0, -sunday.width() / 2, -sunday.height() / 2), QColor(0xFF, 0, 0)));
    const QRect today = Planner().cellRect(Day(2026, 12, 13));
    EXPECT_TRUE(HasPixelNear(image, today.adjusted(4, 2, -today.width() / 2, -today.height() / 2), QColor(0xFF, 0xFF, 0)));
}

TEST_F(PlannerViewTest, MaximisedAt100PercentEveryCellIsVisible) {
    // From the start size, whose scroll bars must go again.
    f.window->resize(240, 320);
    QApplication::processEvents();
    f.window->resize(1280, 1000);
    QApplication::processEvents();
    EXPECT_EQ(Planner().horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(Planner().verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(Planner().viewport()->rect().contains(Planner().cellRect(Day(2026, 12, 31))));
    EXPECT_TRUE(Planner().viewport()->rect().contains(Planner().cellRect(Day(2026, 1, 1))));
}

TEST_F(PlannerViewTest, AtTheStartSizeItScrollsByPixelsUnderFixedCaptions) {
    f.window->resize(240, 320);
    QApplication::processEvents();
    QScrollBar* h = Planner().horizontalScrollBar();
    QScrollBar* v = Planner().verticalScrollBar();
    ASSERT_GT(h->maximum(), 0);
    ASSERT_GT(v->maximum(), 0);
    h->setValue(7);
    v->setValue(5);
    EXPECT_EQ(h->value(), 7);
    EXPECT_EQ(v->value(), 5);
    EXPECT_EQ(Planner().cellRect(Day(2026, 1, 1)).topLeft(), QPoint(-7, -5));
    // The captions stay where they are, beside and above the scrolled sheet.
    auto* months = f.Child<QWidget>("plannerMonths");
    auto* days = f.Child<QWidget>("plannerDays");
    EXPECT_EQ(months->y() + months->height(), Planner().viewport()->y());
    EXPECT_EQ(days->x() + days->width(), Planner().viewport()->x());
}

TEST_F(PlannerViewTest, ZoomScalesTheCellsAndTheCaptions) {
    f.window->resize(240, 320);
    QApplication::processEvents();
    const QSize cell = Planner().cellRect(Day(2026, 1, 1)).size();
    const int captions = f.Child<QWidget>("plannerMonths")->height();
    look::Zoom::instance().setPercent(200);
    QApplication::processEvents();
    EXPECT_EQ(Planner().cellRect(Day(2026, 1, 1)).size(), cell * 2);
    EXPECT_EQ(f.Child<QWidget>("plannerMonths")->height(), captions * 2);
    look::Zoom::instance().setPercent(100);
}

// A column scrolled partly out of view at the left keeps its month's name over the part shown,
// on the first show at the start size as after any scroll or zoom.
TEST_F(PlannerViewTest, APartlyShownColumnKeepsItsMonthCaption) {
    f.window->resize(240, 320);
    QApplication::processEvents();
    const int width = Planner().cellRect(Day(2026, 1, 1)).width();
    Planner().horizontalScrollBar()->setValue(3 * width - width / 4);  // a quarter of March at the left
    QApplication::processEvents();
    const QImage strip = f.Child<QWidget>("plannerMonths")->grab().toImage();
    EXPECT_TRUE(HasPixelNear(strip, QRect(0, 0, width / 4, strip.height()), Qt::black)) << "no caption over March";
    // The same for the day numbers beside a row scrolled partly out at the top.
    const int height = Planner().cellRect(Day(2026, 1, 1)).height();
    Planner().verticalScrollBar()->setValue(2 * height - height / 2);  // the lower half of the 2nd
    QApplication::processEvents();
    const QImage days = f.Child<QWidget>("plannerDays")->grab().toImage();
    EXPECT_TRUE(HasPixelNear(days, QRect(0, 0, days.width(), height / 2), Qt::black)) << "no number beside the 2nd";
}

TEST_F(PlannerViewTest, ZoomKeepsTheSelectedDayInView) {
    f.window->resize(240, 320);
    f.Year().selectDay(Day(2026, 8, 20));
    QApplication::processEvents();
    for (int percent : {100, 175, 250, 150, 100}) {
        look::Zoom::instance().setPercent(percent);
        EXPECT_TRUE(QTest::qWaitFor(
            [this] { return Planner().viewport()->rect().contains(Planner().cellRect(Day(2026, 8, 20))); }))
            << percent << " %";
        EXPECT_EQ(f.Year().selectedDay(), Day(2026, 8, 20));
    }
}

// However narrow the bar, its note is whole words: the full form, the short one, or the short
// one's words cut off at the end.
TEST_F(PlannerViewTest, TheBarsNoteIsNeverCutInsideAWord) {
    f.Year().showYear(2040, Day(2040, 5, 17));
    QLabel* note = f.Label("goToNote");
    const QString full = QStringLiteral("keine Ferientermine für 2040");
    for (int width : {1280, 240, 200}) {
        f.window->resize(width, 320);
        QApplication::processEvents();
        const QString text = note->text();
        EXPECT_LE(QFontMetrics(note->font()).horizontalAdvance(text), note->contentsRect().width()) << width;
        const QString brief = QStringLiteral("Ferien 2040 fehlen");
        const bool whole = text == full || text == brief ||
                           (text.endsWith(QStringLiteral(" …")) && brief.startsWith(text.chopped(2) + QLatin1Char(' ')));
        EXPECT_TRUE(whole) << width << ": " << text.toStdString();
        if (width == 240) {
            EXPECT_EQ(text, QStringLiteral("Ferien 2040 fehlen")) << "the start size has room for it";
        }
    }
    EXPECT_EQ(note->toolTip(), full);
}

TEST_F(PlannerViewTest, AClickSelectsTheDayAndTheYearListFollows) {
    QTest::mouseClick(Planner().viewport(), Qt::LeftButton, {}, Planner().cellRect(Day(2026, 7, 4)).center());
    EXPECT_EQ(Planner().selectedDay(), Day(2026, 7, 4));
    EXPECT_EQ(f.Year().selectedDay(), Day(2026, 7, 4));
    EXPECT_EQ(f.Label("selectedDay")->text(), QStringLiteral("04.07.2026"));
    // A click on 30 February chooses nothing.
    const QRect feb28 = Planner().cellRect(Day(2026, 2, 28));
    QTest::mouseClick(Planner().viewport(), Qt::LeftButton, {}, feb28.center() + QPoint(0, 2 * feb28.height()));
    EXPECT_EQ(f.Year().selectedDay(), Day(2026, 7, 4));
}

TEST_F(PlannerViewTest, KeysMoveByDayMonthAndYear) {
    f.Year().selectDay(Day(2026, 1, 31));
    Planner().setFocus();
    struct Step {
        Qt::Key key;
        Day day;
    };
    for (const Step& step : {Step{Qt::Key_Right, Day(2026, 2, 28)}, Step{Qt::Key_Down, Day(2026, 3, 1)},
                             Step{Qt::Key_Left, Day(2026, 2, 1)}, Step{Qt::Key_Up, Day(2026, 1, 31)},
                             Step{Qt::Key_PageDown, Day(2027, 1, 31)}, Step{Qt::Key_Home, Day(2027, 1, 1)},
                             Step{Qt::Key_Up, Day(2026, 12, 31)}, Step{Qt::Key_PageUp, Day(2025, 12, 31)}}) {
        QTest::keyClick(&Planner(), step.key);
        EXPECT_EQ(Planner().selectedDay(), step.day) << step.key;
        EXPECT_EQ(f.Year().selectedDay(), step.day) << step.key;
        EXPECT_EQ(Planner().shownYear(), step.day.Year());
    }
    EXPECT_EQ(f.window->currentView(), MainWindow::View::Planner);
}

TEST_F(PlannerViewTest, ReturnDoubleClickAndTheMenuOpenTheDaysDetails) {
    f.Year().selectDay(Day(2026, 12, 17));
    Planner().setFocus();
    QStringList items;
    WhenModal([&items](QWidget* dialog) {
        auto* details = qobject_cast<DayDetailsDialog*>(dialog);
        ASSERT_NE(details, nullptr);
        auto* list = Find<QListWidget>(details, "entryList");
        for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
        details->reject();
    });
    QTest::keyClick(&Planner(), Qt::Key_Return);
    EXPECT_EQ(items, (QStringList{" A", " B", " C"}));

    items.clear();
    WhenModal([&items](QWidget* dialog) {
        auto* list = Find<QListWidget>(dialog, "entryList");
        for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
        qobject_cast<QDialog*>(dialog)->reject();
    });
    QTest::mouseDClick(Planner().viewport(), Qt::LeftButton, {}, Planner().cellRect(Day(2026, 12, 14)).center());
    EXPECT_EQ(items, QStringList{" 08:00 Zahnarzt"});

    QString opened;
    QString active;
    QTimer::singleShot(50, [&opened, &active] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            opened = menu->objectName();
            if (menu->activeAction()) active = menu->activeAction()->text();
            menu->close();
        }
    });
    QTest::keyClick(&Planner(), Qt::Key_Menu);
    EXPECT_EQ(opened, QStringLiteral("plannerMenu"));
    EXPECT_EQ(active, QStringLiteral("&Details..."));
}

TEST_F(PlannerViewTest, GoToMovesThePlannerAndTheBarSaysWhenTheYearHasNoSchoolHolidays) {
    EXPECT_FALSE(f.Label("goToNote")->isVisible());
    WhenModal("datolino::GoToDialog", [](QWidget* dialog) {
        Find<QCalendarWidget>(dialog, "calendar")->setSelectedDate(QDate(2040, 5, 17));
        qobject_cast<QDialog*>(dialog)->accept();
    });
    QTest::keyClick(f.window.get(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(f.window->currentView(), MainWindow::View::Planner);
    EXPECT_EQ(Planner().shownYear(), 2040);
    EXPECT_EQ(Planner().selectedDay(), Day(2040, 5, 17));
    EXPECT_TRUE(f.Label("goToNote")->isVisible());
    EXPECT_EQ(f.Label("goToNote")->text(), QStringLiteral("keine Ferientermine für 2040"));
    f.window->showDates();
    EXPECT_FALSE(f.Label("goToNote")->isVisible());
    EXPECT_EQ(f.Year().shownYear(), 2040);
}

TEST_F(PlannerViewTest, ARegionOrCalendarChangeRebuildsIt) {
    f.session().setBundesland(1);  // as Ansicht → Bundesland → Bayern does
    f.Year().rebuild();
    EXPECT_TRUE(Shows(Planner().cellTexts(Day(2026, 1, 6)), {"6 D", "Heilige 3 Könige"}));
    EXPECT_EQ(Planner().cellTexts(Day(2026, 12, 21)), (QStringList{"21 M", "KW 52"})) << "Bayern has no row in the file";
    EXPECT_EQ(f.Label("goToNote")->text(), QStringLiteral("keine Ferientermine für 2026"));

    ASSERT_TRUE(f.session().calendar().Unlock("Privat", "geheim"));
    f.session().calendar().SelectByName({"Privat"});
    f.Year().rebuild();
    EXPECT_EQ(Planner().cellTexts(Day(2026, 12, 15)), (QStringList{"15 D", "Geheim"}));
}

}  // namespace
}  // namespace datolino::test
