/*
 * Lays out and paints the wall planner's day cells and the sheet that holds them. A PlannerStyle
 * holds the fonts, their metrics, the unit and the colours of one drawing. LayOutPlannerDay turns
 * one PlannerDay into a PlannerCell of coloured areas and placed texts, and PaintPlannerAreas and
 * PaintPlannerCell draw that cell. PlannerSheet maps month and day to rectangles, finds the day
 * under a point, and paints the exposed cells, then the grid lines, then the selection frame. Text
 * widths are memoised in the style's mutable per-font hashes, so one style shared by all cells
 * measures each repeated text only once.
 */
#include "gui/planner/PlannerPainter.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "core/daytexts/Agenda.h"
#include "core/opened/OpenedCalendar.h"
#include "gui/look/Look.h"
#include "gui/look/QtText.h"
#include "gui/look/Zoom.h"

namespace datolino {

namespace planner_colours {
// A lane below 0 gets the first colour and a lane past the shown ones gets the last, because the
// index is clamped into the table.
QColor Bar(int lane) {
    static const QColor kLanes[kShownBarLanes] = {{0x1E, 0x88, 0xE5}, {0xF5, 0x7C, 0x00}, {0x8E, 0x24, 0xAA}};
    return kLanes[std::clamp(lane, 0, kShownBarLanes - 1)];
}
}  // namespace planner_colours

namespace {

namespace colours = planner_colours;

// In units of the style.
constexpr qreal kPadding = 2;
// Width of the school-holiday band at the cell's left edge; the text area starts past it even on
// days without a band.
constexpr qreal kBandWidth = 4;
// Each bar lane takes kBarWidth plus kBarGap, so with unit 1 lane 0 starts 4 units left of the
// right edge and lane 1 starts 8 units left of it.
constexpr qreal kBarWidth = 3;
constexpr qreal kBarGap = 1;

// The first element of the German abbreviation, used after the day number in the first line's
// label.
QString WeekdayLetter(Day d) { return Q(GermanDayAbbrev(d).substr(0, 1)); }

// Of three things kept for the label, the text and the small font, the one of Font.
template <class T>
const T& OfFont(PlannerCell::Font font, const T& label, const T& text, const T& small) {
    // Any value other than Label or Text falls through to the small one.
    switch (font) {
        case PlannerCell::Font::Label: return label;
        case PlannerCell::Font::Text: return text;
        case PlannerCell::Font::Small: break;
    }
    return small;
}

qreal Width(const PlannerStyle& style, PlannerCell::Font font, const QString& text) {
    // The hash is picked by the font's enum value, so equal strings in different fonts are cached
    // apart; a style whose fonts change needs new hashes, which a new PlannerStyle gives.
    QHash<QString, qreal>& widths = style.widths[static_cast<int>(font)];
    const auto known = widths.constFind(text);
    if (known != widths.constEnd()) return *known;
    // On a miss the text is measured once with the font's metrics and stored, and the stored value
    // is returned.
    return *widths.insert(text, PlannerMetrics(style, font).horizontalAdvance(text));
}

// Text as it fits Room: whole, or cut short with "…".
QString Elided(const PlannerStyle& style, PlannerCell::Font font, const QString& text, qreal room) {
    // The cached width is checked first so texts that already fit skip elidedText.
    return Width(style, font, text) <= room ? text : PlannerMetrics(style, font).elidedText(text, Qt::ElideRight, room);
}

// Places texts in one line from both ends: what is put left grows to the right, what is put right
// grows to the left, and the last left text takes what the others leave.
class LineLayout {
public:
    // Each placed text is pushed into the cell's texts; left_ and right_ move inward as texts are
    // placed from either end, and the free room is always right_ minus left_.
    LineLayout(PlannerCell& cell, const PlannerStyle& style, qreal left, qreal right, qreal top, qreal height)
        : cell_(cell), style_(style), left_(left), right_(right), top_(top), height_(height) {}

    // Returns where the text starts, or nothing when no room is left.
    std::optional<QRectF> putLeft(const QString& text, PlannerCell::Font font, const QColor& colour, bool elide = false) {
        // Example: room 80, a text 30 wide and a blank 4 wide leave left_ 34 further on, so 46
        // remains.
        const qreal room = right_ - left_;
        const QString shown = elide ? Elided(style_, font, text, room) : text;
        const qreal width = Width(style_, font, shown);
        // An empty text, or one that does not fit even after eliding, is not placed and leaves the
        // line unchanged.
        if (shown.isEmpty() || width > room) return std::nullopt;
        const QRectF rect(left_, top_, width, height_);
        cell_.texts.push_back({rect, shown, font, colour, Qt::AlignLeft | Qt::AlignVCenter});
        left_ += width + Width(style_, font, QStringLiteral(" "));
        return rect;
    }
    // False when the text does not fit beside what the line holds (cut short with "…" when Elide,
    // but never to nothing but "…").
    bool putRight(const QString& text, PlannerCell::Font font, const QColor& colour, bool elide = false) {
        const QString shown = elide ? Elided(style_, font, text, right_ - left_) : text;
        const qreal width = Width(style_, font, shown);
        // A text elided down to a lone "…" is refused, so the caller can show it elsewhere.
        if (shown.isEmpty() || shown == QStringLiteral("…") || width > right_ - left_) return false;
        cell_.texts.push_back({QRectF(right_ - width, top_, width, height_), shown, font, colour,
                               Qt::AlignRight | Qt::AlignVCenter});
        // The blank is reserved on the left side of a right-placed text, so the next text keeps a
        // gap from it.
        right_ -= width + Width(style_, font, QStringLiteral(" "));
        return true;
    }
    qreal right() const { return right_; }
    // Keeps Width at the line's left for a text placed there by another line.
    void keepLeft(qreal width) { left_ += width; }
    // Whether the texts fit the line's room side by side, a blank between them.
    bool fits(std::initializer_list<std::pair<QString, PlannerCell::Font>> texts) const {
        // Every non-empty text counts with one trailing blank, so the test asks for slightly more
        // room than the texts strictly need.
        qreal width = 0;
        for (const auto& [text, font] : texts)
            if (!text.isEmpty()) width += Width(style_, font, text) + Width(style_, font, QStringLiteral(" "));
        return width <= right_ - left_;
    }

private:
    PlannerCell& cell_;
    const PlannerStyle& style_;
    qreal left_, right_, top_, height_;
};

// The bars of the shown lanes at the cell's right edge; returns the width they take.
qreal LayOutBars(PlannerCell& cell, const QRectF& rect, const PlannerDay& day, qreal unit) {
    // Stops at the first bar whose lane is not shown, so later bars in day.bars are skipped too;
    // lanes ends as the last drawn lane plus one.
    int lanes = 0;
    for (const PlannerBar& bar : day.bars) {
        if (bar.lane >= kShownBarLanes) break;
        lanes = bar.lane + 1;
        const qreal x = rect.right() - (bar.lane + 1) * (kBarWidth + kBarGap) * unit;
        // A bar that continues from the day before or into the day after reaches the cell's edge,
        // so it joins its neighbour; only its own start and end are inset and rounded.
        const qreal top = bar.startsHere ? rect.top() + kPadding * unit : rect.top();
        const qreal bottom = bar.endsHere ? rect.bottom() - kPadding * unit : rect.bottom();
        cell.areas.push_back({QRectF(x, top, kBarWidth * unit, bottom - top), colours::Bar(bar.lane),
                              bar.startsHere || bar.endsHere ? kBarWidth * unit / 2 : 0});
    }
    // Example: bars in lanes 0 and 1 give lanes 2, reserving 2 × 4 = 8 units at the right.
    return lanes * (kBarWidth + kBarGap) * unit;
}

}  // namespace

PlannerStyle MakePlannerStyle(const QFont& label, const QFont& text, const QFont& small, const QFont& caption,
                              qreal unit, QPaintDevice* device) {
    // Metrics are taken on Device when one is given, so a printer's resolution shapes the widths;
    // otherwise the default metrics apply.
    auto metrics = [device](const QFont& font) { return device ? QFontMetricsF(font, device) : QFontMetricsF(font); };
    // The width caches start empty and the colours are the light defaults; ScreenPlannerStyle
    // replaces the colours afterwards.
    return {label, text, small, caption, metrics(label), metrics(text), metrics(small), unit, {}, {}};
}

PlannerColours ScreenPlannerColours(const QPalette& palette) {
    // A light palette keeps the fixed light colours.
    if (!look::IsDark(palette)) return {};
    const QColor base = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);
    // Share parts of Over on Base: the light sheet's tints, as tints of the dark one.
    auto mix = [&base](const QColor& over, qreal share) {
        // Linear mix per channel: share 0 gives Base, share 1 gives Over; for example base red
        // 0.1, over 0.9, share 0.2 gives 0.26.
        return QColor::fromRgbF(base.redF() + (over.redF() - base.redF()) * share,
                                base.greenF() + (over.greenF() - base.greenF()) * share,
                                base.blueF() + (over.blueF() - base.blueF()) * share);
    };
    PlannerColours colours;
    colours.paper = base;
    colours.ink = text;
    colours.captionInk = palette.color(QPalette::ButtonText);
    colours.weekend = mix(text, 0.08);
    colours.dayOff = mix(QColor(0xE0, 0x40, 0x40), 0.22);
    // A share of 1.0 yields the Window colour itself, which is then darkened.
    colours.missing = mix(palette.color(QPalette::Window), 1.0).darker(140);
    colours.gridLine = mix(text, 0.2);
    colours.monthLine = mix(text, 0.45);
    colours.dark = true;
    return colours;
}

PlannerStyle ScreenPlannerStyle() {
    QFont label = look::TextFont();
    label.setBold(true);
    QFont small = look::TextFont();
    // The small font gets a fixed pixel size through look::Px, while the others keep the text
    // font's size.
    small.setPixelSize(look::Px(9));
    QFont caption = look::TextFont();
    caption.setBold(true);
    // The unit is one pixel as look::PxF gives it, so all cell distances follow the same
    // conversion.
    PlannerStyle style = MakePlannerStyle(label, look::TextFont(), small, caption, look::PxF(1));
    style.colours = ScreenPlannerColours(QGuiApplication::palette());
    return style;
}

PlannerCell LayOutPlannerDay(const QRectF& rect, const Planner& planner, const PlannerDay& day,
                             const OpenedCalendar& calendar, const PlannerStyle& style, bool today) {
    using Font = PlannerCell::Font;
    const qreal u = style.unit;
    const PlannerColours& paint = style.colours;
    PlannerCell cell;
    // A day off is tinted over a weekend, never both; only one ground area is pushed.
    if (day.dayOff)
        cell.areas.push_back({rect, paint.dayOff});
    else if (day.weekend)
        cell.areas.push_back({rect, paint.weekend});
    // Ground repeats that choice, so texts are made readable against the colour they actually lie
    // on.
    const QColor ground = day.dayOff ? paint.dayOff : day.weekend ? paint.weekend : paint.paper;
    // A text's colour on what lies under it; on the light sheet the colour as it is.
    auto ink = [&paint](const QColor& colour, const QColor& under) {
        return paint.dark ? look::Readable(colour, under) : colour;
    };
    // The band shows for any school holiday, while its name is shown only when schoolHolidayNamed
    // is set.
    if (!day.schoolHoliday.empty())
        cell.areas.push_back({QRectF(rect.left(), rect.top(), kBandWidth * u, rect.height()), colours::kSchoolHoliday});
    // Bars go first so the width they take narrows the text area on the right.
    const qreal barsWidth = LayOutBars(cell, rect, day, u);

    const qreal left = rect.left() + (kBandWidth + kPadding) * u;
    const qreal right = rect.right() - barsWidth - kPadding * u;
    // The first line is as high as the taller of label and text, so a holiday in the text font
    // fits beside the label.
    const qreal lineHeight = std::max(style.labelMetrics.height(), style.textMetrics.height());
    const qreal top = rect.top() + u;

    LineLayout first(cell, style, left, right, top, lineHeight);
    const QString label = QString::number(day.date.DayOfMonth()) + QLatin1Char(' ') + WeekdayLetter(day.date);
    // On today the label is inked against yellow, the colour of the area pushed behind it.
    if (const auto labelRect =
            first.putLeft(label, Font::Label,
                          today ? ink(day.marked ? look::kRed : QColor(Qt::black), look::kYellow)
                                : ink(day.marked ? look::kRed : paint.ink, ground));
        labelRect && today) {
        // The yellow area widens the label's rectangle by one unit on each side; areas are painted
        // before texts, so it lies under the label.
        cell.areas.push_back({labelRect->adjusted(-u, 0, u, 0), look::kYellow});
    }
    // A week number of 0 is not shown, and when the right end has no room the number is dropped.
    if (day.week) first.putRight(QStringLiteral("KW %1").arg(day.week), Font::Small, ink(look::kGray, ground));
    // The holiday comes first; the school holidays' name goes to the foot of the cell where the
    // first line has no room for both.
    const QString holiday = Q(day.holiday);
    const Font holidayFont = day.dayOff ? Font::Text : Font::Small;
    const QString schoolHoliday = day.schoolHolidayNamed ? Q(day.schoolHoliday) : QString();
    // The name starts out destined for the foot; only when holiday and name both fit beside each
    // other and putRight succeeds does it stay in the first line.
    bool nameAtFoot = !schoolHoliday.isEmpty();
    if (nameAtFoot && first.fits({{holiday, holidayFont}, {schoolHoliday, Font::Small}}))
        nameAtFoot = !first.putRight(schoolHoliday, Font::Small, ink(colours::kSchoolHolidayText, ground));
    // The holiday is placed after the right-hand texts so it elides into whatever room they leave.
    if (!holiday.isEmpty()) first.putLeft(holiday, holidayFont, ink(look::kRed, ground), /*elide=*/true);

    // The foot's right end: the bars not drawn, the school holidays' name.
    const qreal footHeight = style.smallMetrics.height();
    // The foot line lies at the bottom of the cell, as high as the small font.
    LineLayout foot(cell, style, left, right, rect.bottom() - footHeight, footHeight);
    // The count of bars that are not drawn takes the foot's right end before the entries and the
    // school holidays' name.
    if (const int hidden = day.hiddenBars; hidden > 0) foot.putRight(QStringLiteral("+%1").arg(hidden), Font::Small, ink(look::kGray, ground));

    const auto entries = planner.Entries(day);
    const qreal entryLine = style.textMetrics.height();
    const qreal entriesTop = top + lineHeight;
    const auto fitting = static_cast<std::size_t>(std::max(0.0, std::floor((rect.bottom() - entriesTop) / entryLine)));
    std::vector<QString> lines;
    if (!entries.empty() && fitting > 0 && right > left) {
        // When entries outnumber the lines, a single count text replaces them all.
        if (entries.size() > fitting) {
            lines.push_back(Q(EntryCountText(entries.size())));
        } else {
            for (const DayEntry& entry : planner.DayEntriesOf(day)) lines.push_back(Q(PrintedEntryText(calendar, entry)));
        }
    }
    // The last line ends where the foot's texts begin; the entries come first, the school
    // holidays' name has what they leave of the foot.
    for (std::size_t line = 0; line < lines.size(); ++line) {
        // Only the line on the last fitting row shares its row with the foot, and only that line
        // narrows to where the foot's right-hand texts begin; with fewer lines than rows no line
        // is last.
        const bool last = line + 1 == fitting;
        const qreal width = (last ? foot.right() : right) - left;
        // A line with no room is skipped but keeps its row position.
        if (width <= 0) continue;
        const QString shown = Elided(style, Font::Text, lines[line], width);
        cell.texts.push_back({QRectF(left, entriesTop + static_cast<qreal>(line) * entryLine, width, entryLine), shown,
                              Font::Text, paint.ink, Qt::AlignLeft | Qt::AlignVCenter});
        // The foot's left end moves past the entry shown on its row, so a name placed at the foot
        // after this cannot overlap it.
        if (last) foot.keepLeft(Width(style, Font::Text, shown) + Width(style, Font::Small, QStringLiteral(" ")));
    }
    // The foot's name is elided into what the entry and the "+N" leave.
    if (nameAtFoot) foot.putRight(schoolHoliday, Font::Small, ink(colours::kSchoolHolidayText, ground), /*elide=*/true);
    return cell;
}

const QFont& PlannerFont(const PlannerStyle& style, PlannerCell::Font font) {
    return OfFont(font, style.label, style.text, style.small);
}

const QFontMetricsF& PlannerMetrics(const PlannerStyle& style, PlannerCell::Font font) {
    return OfFont(font, style.labelMetrics, style.textMetrics, style.smallMetrics);
}

// Rounded areas are drawn as shapes with no pen; square ones use fillRect, which leaves pen and
// brush untouched.
void PaintPlannerAreas(QPainter& painter, const PlannerCell& cell) {
    for (const PlannerCell::Area& area : cell.areas) {
        if (area.radius > 0) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(area.colour);
            painter.drawRoundedRect(area.rect, area.radius, area.radius);
        } else {
            painter.fillRect(area.rect, area.colour);
        }
    }
    // The brush is reset so later shapes drawn with this painter, such as the selection frame, are
    // not filled.
    painter.setBrush(Qt::NoBrush);
}

void PaintPlannerCell(QPainter& painter, const PlannerCell& cell, const PlannerStyle& style) {
    PaintPlannerAreas(painter, cell);
    for (const PlannerCell::Text& text : cell.texts) {
        painter.setFont(PlannerFont(style, text.font));
        painter.setPen(text.colour);
        // Each text is drawn in one line within its rectangle and alignment, in its own font and
        // colour.
        painter.drawText(text.rect, static_cast<int>(text.align) | Qt::TextSingleLine, text.text);
    }
}

// Month and day are 1-based; example: month 3, day 2 with cells 100 × 26 gives origin + (200, 26).
QRectF PlannerSheet::CellRect(unsigned month, unsigned day) const {
    return {origin.x() + (month - 1) * cell.width(), origin.y() + (day - 1) * cell.height(), cell.width(), cell.height()};
}

std::optional<Day> PlannerSheet::DayAt(const QPointF& point) const {
    const qreal x = (point.x() - origin.x()) / cell.width(), y = (point.y() - origin.y()) / cell.height();
    // Points left of or above the origin, or past the 12 × 31 grid, match no day.
    if (x < 0 || y < 0 || x >= 12 || y >= 31) return std::nullopt;
    const auto month = static_cast<unsigned>(x) + 1, day = static_cast<unsigned>(y) + 1;
    // Rows past the month's length, such as 30 February, match no day.
    if (static_cast<int>(day) > DaysInMonth(planner.Year(), static_cast<int>(month))) return std::nullopt;
    return Day(planner.Year(), month, day);
}

void PlannerSheet::Paint(QPainter& painter, const QRectF& exposed, std::optional<Day> selected,
                         std::optional<Day> today, const DayPainter& paintDay) const {
    const qreal u = style.unit;
    // The painter's state is saved here and restored at the end, so pen, brush and translation do
    // not leak to the caller.
    painter.save();
    for (unsigned month = 1; month <= 12; ++month) {
        for (unsigned day = 1; day <= 31; ++day) {
            const QRectF rect = CellRect(month, day);
            if (!rect.intersects(exposed)) continue;
            // Rows past a month's end are filled with the missing colour, with nothing laid out in
            // them.
            if (static_cast<int>(day) > DaysInMonth(planner.Year(), static_cast<int>(month))) {
                painter.fillRect(rect, style.colours.missing);
                continue;
            }
            const Day date(planner.Year(), month, day);
            const PlannerDay* plannerDay = planner.DayOf(date);
            // A date the planner holds no day for is left with whatever the painter already had
            // there.
            if (!plannerDay) continue;
            painter.fillRect(rect, style.colours.paper);
            if (paintDay) {
                // The callback works in cell coordinates; the translation is undone right after,
                // so later cells and lines use sheet coordinates.
                painter.translate(rect.topLeft());
                paintDay(painter, *plannerDay, rect.size());
                painter.translate(-rect.topLeft());
            } else {
                // Comparing with the optional today is true only when today has a value equal to
                // the date.
                PaintPlannerCell(painter, LayOutPlannerDay(rect, planner, *plannerDay, calendar, style, date == today),
                                 style);
            }
        }
    }
    // The lines between the days, darker between the months.
    painter.setPen(QPen(style.colours.gridLine, u));
    for (unsigned day = 1; day <= 31; ++day) {
        // Grid lines come after all cells so they lie on top; each sits half a unit above the
        // cell's bottom, so its stroke of one unit stays inside the cell.
        const qreal y = CellRect(1, day).bottom() - u / 2;
        painter.drawLine(QPointF(origin.x(), y), QPointF(origin.x() + 12 * cell.width(), y));
    }
    painter.setPen(QPen(style.colours.monthLine, u));
    for (unsigned month = 1; month <= 12; ++month) {
        const qreal x = CellRect(month, 1).right() - u / 2;
        painter.drawLine(QPointF(x, origin.y()), QPointF(x, origin.y() + 31 * cell.height()));
    }
    // A selection in another year than the planner's draws no frame.
    if (selected && selected->Year() == planner.Year()) {
        const qreal width = 2 * u;
        painter.setPen(QPen(colours::kSelected, width));
        painter.setBrush(Qt::NoBrush);
        // Insetting by half the pen at the top and left and by a whole pen at the right and bottom
        // keeps the stroke inside the cell and off the grid lines.
        painter.drawRect(CellRect(selected->Month(), selected->DayOfMonth()).adjusted(width / 2, width / 2, -width, -width));
    }
    painter.restore();
}

void PaintMonthCaption(QPainter& painter, const QRectF& rect, unsigned month, const PlannerStyle& style) {
    painter.setFont(style.caption);
    painter.setPen(style.colours.captionInk);
    // A column shown only in part gets the start of its name, at least its first letter, never
    // its neighbour's room.
    const QString full = Q(GermanMonthName(month));
    const QFontMetrics metrics = painter.fontMetrics();
    QString name = metrics.elidedText(full, Qt::ElideRight, static_cast<int>(rect.width()));
    // When elision leaves less than two characters, the first letter alone is used if it fits;
    // otherwise the elided result stays, which may be empty.
    if (name.size() < 2 && metrics.horizontalAdvance(full.left(1)) <= rect.width()) name = full.left(1);
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, name);
}

void PaintDayCaption(QPainter& painter, const QRectF& rect, unsigned day, const PlannerStyle& style) {
    painter.setFont(style.small);
    painter.setPen(style.colours.captionInk);
    // Day numbers are right-aligned and kept one padding away from the sheet.
    painter.drawText(rect.adjusted(0, 0, -kPadding * style.unit, 0), Qt::AlignRight | Qt::AlignVCenter,
                     QString::number(day));
}

}  // namespace datolino
