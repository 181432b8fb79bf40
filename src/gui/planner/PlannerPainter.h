#pragma once
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QRectF>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "core/dates/Date.h"
#include "core/planner/Planner.h"

class QPainter;
class QPaintDevice;
class QPalette;

namespace datolino {

class OpenedCalendar;

// The colours of the planner, for its legend.
namespace planner_colours {
inline const QColor kWeekend{0xE6, 0xE6, 0xE6};
inline const QColor kDayOff{0xFD, 0xE0, 0xE0};
inline const QColor kMissing{0xB8, 0xB8, 0xB8};
inline const QColor kSchoolHoliday{0x43, 0xA0, 0x47};
inline const QColor kSchoolHolidayText{0x1B, 0x5E, 0x20};
inline const QColor kGridLine{0xC8, 0xC8, 0xC8};
inline const QColor kSelected{0x30, 0x60, 0xD0};
QColor Bar(int lane);
}  // namespace planner_colours

// The colours of one drawing: the light ones above on paper and on a light palette; on a dark
// palette a dark sheet, each text made readable on what lies under it.
struct PlannerColours {
    QColor paper{Qt::white};
    QColor ink{Qt::black};         // day labels, entries
    QColor captionInk{Qt::black};  // month names, day numbers, the year
    QColor weekend = planner_colours::kWeekend;
    QColor dayOff = planner_colours::kDayOff;
    QColor missing = planner_colours::kMissing;
    QColor gridLine = planner_colours::kGridLine;
    QColor monthLine{Qt::darkGray};
    bool dark = false;
};
// The window's colours under Palette.
PlannerColours ScreenPlannerColours(const QPalette& palette);

// The fonts and the unit of one drawing of the planner: on screen the handheld's pixel at the
// zoom in force, on paper a fixed length. Every distance inside a cell is a multiple of the unit.
struct PlannerStyle {
    QFont label;  // day number and weekday letter
    QFont text;   // entries, the name of a day off
    QFont small;  // week, other holidays and named days, school holidays, "+N", captions of the days
    QFont caption;  // the month names
    QFontMetricsF labelMetrics;
    QFontMetricsF textMetrics;
    QFontMetricsF smallMetrics;
    qreal unit = 1;
    // The widths of the texts measured so far, by font: most repeat from cell to cell ("KW 3",
    // "2 Termine") and measuring means shaping.
    mutable QHash<QString, qreal> widths[3];
    PlannerColours colours;
};

// A style of the given fonts measured on Device (the screen when none).
PlannerStyle MakePlannerStyle(const QFont& label, const QFont& text, const QFont& small, const QFont& caption,
                              qreal unit, QPaintDevice* device = nullptr);
// The window's: the program's fonts at the zoom in force.
PlannerStyle ScreenPlannerStyle();

// The smallest cell in which a day's first line and one entry are readable, in units.
inline constexpr qreal kPlannerCellWidth = 100;
inline constexpr qreal kPlannerCellHeight = 26;

// What one day's cell shows, placed in its rectangle: the window and the PDF paint it alike.
struct PlannerCell {
    enum class Font { Label, Text, Small };
    struct Area {
        QRectF rect;
        QColor colour;
        qreal radius = 0;
    };
    struct Text {
        QRectF rect;
        QString text;
        Font font;
        QColor colour;
        Qt::Alignment align;
    };
    std::vector<Area> areas;  // in painting order
    std::vector<Text> texts;
};

// Lays out Day of Planner in Rect: weekends shaded, a day off tinted, the school-holiday band at the
// left, the bars at the right, the first line with label, holiday, school holidays and week, below it
// the entries as they fit, else their number. Today's label is yellow.
PlannerCell LayOutPlannerDay(const QRectF& rect, const Planner& planner, const PlannerDay& day,
                             const OpenedCalendar& calendar, const PlannerStyle& style, bool today);
// The cell's areas, then its texts.
void PaintPlannerAreas(QPainter& painter, const PlannerCell& cell);
void PaintPlannerCell(QPainter& painter, const PlannerCell& cell, const PlannerStyle& style);
const QFont& PlannerFont(const PlannerStyle& style, PlannerCell::Font font);
const QFontMetricsF& PlannerMetrics(const PlannerStyle& style, PlannerCell::Font font);

// The whole sheet of twelve month columns and 31 day rows, cell (month, day) at
// Origin + ((month - 1) * width, (day - 1) * height); only the cells that meet Exposed are painted.
struct PlannerSheet {
    const Planner& planner;
    const OpenedCalendar& calendar;
    const PlannerStyle& style;
    QPointF origin;
    QSizeF cell;

    QRectF CellRect(unsigned month, unsigned day) const;
    // The day at Point, nothing between the cells' days (a 30 February) and outside.
    std::optional<Day> DayAt(const QPointF& point) const;
    // Paints the cells, the lines between them and the selected day's frame. A day's cell is
    // laid out and painted at its place, or handed to PaintDay (with the painter moved to the
    // cell's top left corner) where one is given.
    using DayPainter = std::function<void(QPainter&, const PlannerDay&, const QSizeF&)>;
    void Paint(QPainter& painter, const QRectF& exposed, std::optional<Day> selected, std::optional<Day> today,
               const DayPainter& paintDay = {}) const;
};

// The captions beside the sheet: month names above its columns, day numbers left of its rows.
void PaintMonthCaption(QPainter& painter, const QRectF& rect, unsigned month, const PlannerStyle& style);
void PaintDayCaption(QPainter& painter, const QRectF& rect, unsigned day, const PlannerStyle& style);


}  // namespace datolino
