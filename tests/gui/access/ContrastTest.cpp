/*
 * Measures the contrast of the program's text under a dark application palette, and checks that
 * the light palette leaves the program's own colours unchanged. The fixture sets the dark palette
 * on the application before the main window is created, then opens three appointments and shows
 * the window. Contrast is checked two ways: from the colour pairs the planner layout computes, and
 * from the pixels of grabbed widget images. Each measured value is recorded as a test property and
 * must reach look::kReadableContrast.
 */
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QHash>
#include <QPalette>
#include <QStyle>
#include <QTextCharFormat>
#include <QTest>

#include "gui/look/Look.h"
#include "gui/yearview/GoToDialog.h"
#include "gui/planner/PlannerPainter.h"
#include "gui/planner/PlannerView.h"
#include "gui/support/GuiTest.h"

namespace datolino::test {
namespace {

// qt6ct's "darker" colour scheme, the way many set a dark desktop.
QPalette DarkerPalette() {
    // Starts from a default palette; only the listed roles are overwritten, and the rest keep
    // their defaults.
    QPalette palette;
    const std::pair<QPalette::ColorRole, QColor> roles[] = {
        {QPalette::WindowText, QColor(0xFF, 0xFF, 0xFF)}, {QPalette::Button, QColor(0x42, 0x42, 0x45)},
        {QPalette::Light, QColor(0x97, 0x97, 0x97)},      {QPalette::Midlight, QColor(0x5E, 0x5C, 0x5B)},
        {QPalette::Dark, QColor(0x30, 0x2F, 0x2E)},       {QPalette::Mid, QColor(0x4A, 0x49, 0x47)},
        {QPalette::Text, QColor(0xFF, 0xFF, 0xFF)},       {QPalette::BrightText, QColor(0xFF, 0xFF, 0xFF)},
        {QPalette::ButtonText, QColor(0xFF, 0xFF, 0xFF)}, {QPalette::Base, QColor(0x3D, 0x3D, 0x3D)},
        {QPalette::Window, QColor(0x22, 0x20, 0x20)},     {QPalette::Shadow, QColor(0xE7, 0xE4, 0xE0)},
        {QPalette::Highlight, QColor(0x12, 0x60, 0x8A)},  {QPalette::HighlightedText, QColor(0xF9, 0xF9, 0xF9)},
        {QPalette::AlternateBase, QColor(0x5C, 0x5B, 0x5A)}};
    for (const auto& [role, colour] : roles) palette.setColor(role, colour);
    return palette;
}

// The contrast of the text in Rect of Image to its background: the background is the commonest
// colour there, the text its pixel farthest from it (antialiasing only lightens the rest).
double TextContrast(const QImage& image, const QRect& rect) {
    // Counts how often each exact colour occurs inside the rectangle, with both edges included.
    QHash<QRgb, int> counts;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = 0;
    // A strict greater-than means that on a tie the first colour met wins, and QHash iteration
    // order is unspecified.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) most = it.value(), background = it.key();
    // The result is never below 1. The highest contrast against the background over all colours in
    // the rectangle is taken as the text's contrast.
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, look::Contrast(QColor(it.key()), QColor(background)));
    return best;
}

// Unlike the accessibility test's records, these have no end date, so none of them becomes a bar.
std::string Rec(const char* date, const char* subject) {
    return RecordLine({{2, "0"}, {3, date}, {4, "08:00"}, {5, "09:00"}, {10, subject}, {16, "0"}, {17, "1"}, {24, "1"}});
}

// The palette is the application's before the window is made, as a desktop theme sets it.
struct DarkApplication {
    // Keeps the current application palette and restores it in the destructor, so later tests get
    // the light one again.
    DarkApplication() : light(QApplication::palette()) { QApplication::setPalette(DarkerPalette()); }
    ~DarkApplication() { QApplication::setPalette(light); }
    QPalette light;
};

class DarkPaletteTest : public ::testing::Test {
protected:
    void SetUp() override {
        f.window->resize(1280, 1000);
        f.Open(AppointmentText("", "",
                               Rec("13.12.2026", "Chor") + "\n" + Rec("14.12.2026", "Zahnarzt") + "\n" +
                                   Rec("25.12.2026", "Gans")));
        f.window->show();
        QApplication::processEvents();
    }
    // Every place and what the test calls it, with its measured contrast.
    void ExpectReadable(const char* what, const QImage& image, const QRect& rect) const {
        const double contrast = TextContrast(image, rect);
        // The contrast goes into the test's XML report with two decimals, whether or not the check
        // passes.
        RecordProperty(what, QString::number(contrast, 'f', 2).toStdString());
        EXPECT_GE(contrast, look::kReadableContrast) << what;
    }
    // Members are built in order of declaration, so dark sets the palette before f creates the
    // window, and it is destroyed only after the window is gone.
    DarkApplication dark;
    MainWindowFixture f;
};

TEST_F(DarkPaletteTest, TheYearListTheBarsAndTheTodayLineRead) {
    QTableView* grid = f.Grid("yearList");
    f.Year().selectDay(Day(2026, 12, 14));
    // Scrolls the December days around 20.12. into view before the viewport is grabbed, since grab
    // captures only what is shown.
    grid->scrollTo(f.YearModel().index(Day(2026, 12, 20).DayOfYear() - 1, 0));
    QApplication::processEvents();
    const QImage list = grid->viewport()->grab().toImage();
    auto cell = [&](Day d, int column) {
        // Rows are days of the year. The rectangle is cut back by one pixel at the right and two
        // at the bottom.
        return grid->visualRect(f.YearModel().index(d.DayOfYear() - 1, column)).adjusted(0, 0, -1, -2);
    };
    ExpectReadable("red Sunday label", list, cell(Day(2026, 12, 13), YearListModel::LabelColumn));
    ExpectReadable("today's row", list, cell(Day(2026, 12, 13), YearListModel::EntryColumn));
    ExpectReadable("selected row", list, cell(Day(2026, 12, 14), YearListModel::EntryColumn));
    ExpectReadable("holiday name", list, cell(Day(2026, 12, 24), YearListModel::EntryColumn));
    ExpectReadable("red holiday label", list, cell(Day(2026, 12, 25), YearListModel::LabelColumn));
    ExpectReadable("plain label", list, cell(Day(2026, 12, 15), YearListModel::LabelColumn));

    QWidget* goToBar = f.Child<QWidget>("goToBar");
    // geometry() is in the coordinates of the label's parent, so the grabbed widget has to be that
    // parent.
    ExpectReadable("bar's date", goToBar->grab().toImage(), f.Label("selectedDay")->geometry());
    QLabel* today = f.Label("todayLine");
    ExpectReadable("today line", today->parentWidget()->grab().toImage(), today->geometry());
}

TEST_F(DarkPaletteTest, EveryTextOfThePlannerReadsOnWhatLiesUnderIt) {
    f.window->showPlanner();
    QApplication::processEvents();
    auto& planner = *f.window->findChild<PlannerView*>();
    // The colour pairs of every cell of the year, as the view lays them out.
    const PlannerStyle style = ScreenPlannerStyle();
    // Under the dark application palette, the planner's screen style must pick its dark colour
    // set.
    ASSERT_TRUE(style.colours.dark);
    for (const PlannerDay& day : planner.planner().Days()) {
        // Every day is laid out in the same 120×60 rectangle, with a today flag, independent of
        // where it lies on the screen.
        const PlannerCell cell = LayOutPlannerDay(QRectF(0, 0, 120, 60), planner.planner(), day,
                                                  f.session().calendar(), style, day.date == f.session().today());
        for (const PlannerCell::Text& text : cell.texts) {
            // Text counts as lying on the paper unless an area contains its centre. Later areas
            // overwrite earlier ones, so the last matching area decides.
            QColor under = style.colours.paper;
            for (const PlannerCell::Area& area : cell.areas)
                if (area.rect.contains(text.rect.center())) under = area.colour;
            EXPECT_GE(look::Contrast(text.colour, under), look::kReadableContrast)
                << FormatDdMmYyyy(day.date) << ' ' << text.text.toStdString();
        }
    }
    // And as they come on the screen: the first line of a few cells, the captions.
    const QImage sheet = planner.viewport()->grab().toImage();
    // A fixed strip across the top of a cell, which holds the cell's first line of text.
    auto firstLine = [&](Day d) {
        const QRect r = planner.cellRect(d);
        return QRect(r.left() + 7, r.top() + 1, r.width() - 20, 13);
    };
    // Inside today's yellow label.
    const QRect today = planner.cellRect(Day(2026, 12, 13));
    ExpectReadable("planner today", sheet, QRect(today.left() + 7, today.top() + 2, 18, 11));
    ExpectReadable("planner Monday", sheet, firstLine(Day(2026, 12, 14)));
    // The gray week alone, left of the bars.
    const QRect monday = planner.cellRect(Day(2026, 12, 14));
    // A strip measured back from the right edge of the Monday cell, so the measured area holds the
    // week label alone.
    ExpectReadable("planner week", sheet, QRect(monday.right() - 48, monday.top() + 2, 34, 11));
    ExpectReadable("planner Sunday", sheet, firstLine(Day(2026, 12, 20)));
    ExpectReadable("planner holiday", sheet, firstLine(Day(2026, 12, 25)));
    const QRect entry = planner.cellRect(Day(2026, 12, 14));
    ExpectReadable("planner entry", sheet, QRect(entry.left() + 7, entry.top() + 15, entry.width() - 20, 12));
    QWidget* months = f.Child<QWidget>("plannerMonths");
    // Only the leftmost 100 pixels are measured. For a widget 300 wide, the right edge becomes 299
    // − 300 + 100 = 99.
    ExpectReadable("month names", months->grab().toImage(), months->rect().adjusted(0, 0, -months->width() + 100, 0));
}

TEST_F(DarkPaletteTest, TheCalendarsWeekendsRead) {
    GoToDialog dialog(f.window.get(), Day(2026, 12, 14));
    auto* calendar = dialog.findChild<QCalendarWidget*>();
    ASSERT_NE(calendar, nullptr);
    const QPalette palette = calendar->palette();
    // Weekend text must read on both the calendar's Base and AlternateBase, since either may lie
    // under it.
    for (const Qt::DayOfWeek day : {Qt::Saturday, Qt::Sunday}) {
        const QColor red = calendar->weekdayTextFormat(day).foreground().color();
        EXPECT_GE(look::Contrast(red, palette.color(QPalette::Base)), look::kReadableContrast) << day;
        EXPECT_GE(look::Contrast(red, palette.color(QPalette::AlternateBase)), look::kReadableContrast) << day;
    }
}

TEST(LightPaletteTest, KeepsTheProgramsColoursExactly) {
    // Qt's standard style palette serves as the light case, and it must not count as dark.
    const QPalette light = QApplication::style()->standardPalette();
    ASSERT_FALSE(look::IsDark(light));
    EXPECT_EQ(look::BarBackground(light), look::kBarBackground);
    EXPECT_EQ(look::BarText(light), look::kBlue);
    // Red on a light background reads at 4:1 only, and stays so: the light look is not changed.
    EXPECT_EQ(look::Ink(light, look::kRed, Qt::white), look::kRed);
    EXPECT_FALSE(ScreenPlannerColours(light).dark);
    QCalendarWidget calendar;
    calendar.setPalette(light);
    const QColor qtsRed = calendar.weekdayTextFormat(Qt::Sunday).foreground().color();
    look::MakeWeekendsReadable(&calendar);
    // On a light palette, MakeWeekendsReadable leaves Qt's own Sunday colour as it was.
    EXPECT_EQ(calendar.weekdayTextFormat(Qt::Sunday).foreground().color(), qtsRed);
    // The derived ones keep their hue.
    const QColor red = look::Readable(look::kRed, QColor(0x3D, 0x3D, 0x3D));
    EXPECT_GE(look::Contrast(red, QColor(0x3D, 0x3D, 0x3D)), look::kReadableContrast);
    EXPECT_EQ(red.hslHue(), 0);
    // Pins the scale of look::Contrast: black on white gives 21.
    EXPECT_NEAR(look::Contrast(Qt::black, Qt::white), 21.0, 1e-9);
}

}  // namespace
}  // namespace datolino::test
