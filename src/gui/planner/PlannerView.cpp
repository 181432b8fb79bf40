/*
 * A scrolling view of the planner sheet, with caption strips for the months above it, the days to
 * its left and the year in the corner. showList builds the planner from a year list, layOutSheet
 * sizes the cells and the scroll ranges, and paintEvent paints through PlannerSheet with a
 * callback that caches each day's laid-out cell and its prepared static texts. Keys and clicks
 * only emit dayChosen through choose; the selection changes when selectDay is called. The caches
 * are dropped by forgetCells whenever the cell size, the zoom, the list or the current date
 * changes, since each cached layout depends on all of them.
 */
#include "gui/planner/PlannerView.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <functional>

#include "core/daytexts/Agenda.h"
#include "core/daytexts/DayDetails.h"
#include "gui/details/DayDetailsDialog.h"
#include "gui/look/DetailsMenu.h"
#include "gui/look/Look.h"
#include "gui/look/QtText.h"
#include "gui/look/Zoom.h"
#include "gui/planner/PlannerAccessible.h"
#include "gui/planner/SessionPlanner.h"
#include "gui/session/WindowSession.h"

namespace datolino {

namespace {

// A caption strip beside the sheet; it paints what its owner tells it.
class CaptionStrip : public QWidget {
public:
    // Opaque painting is declared because paintEvent fills the whole strip before calling the
    // owner's painter.
    CaptionStrip(const QString& name, std::function<void(QPainter&)> paint, QWidget* parent)
        : QWidget(parent), paint_(std::move(paint)) {
        setObjectName(name);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The Button colour is filled first, so the owner's painter only draws the captions.
        painter.fillRect(rect(), palette().color(QPalette::Button));
        paint_(painter);
    }

private:
    std::function<void(QPainter&)> paint_;
};

// Entries the tooltip of a day names before it only counts the rest.
constexpr std::size_t kToolTipEntries = 12;

}  // namespace

// Starts with the screen style; cell sizes and scroll ranges are left to layOutSheet.
PlannerView::PlannerView(WindowSession& session, QWidget* parent)
    : QAbstractScrollArea(parent), session_(session), style_(ScreenPlannerStyle()) {
    setObjectName(QStringLiteral("planner"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(false);

    monthCaptions_ = new CaptionStrip(
        QStringLiteral("plannerMonths"),
        [this](QPainter& p) {
            // A column scrolled partly out of view keeps its caption over the part still shown.
            const int x0 = -horizontalScrollBar()->value();
            // Column rectangles are clipped to the strip, so a partly hidden column's caption is
            // centred in its visible part and elided to fit it.
            const QRectF strip(0, 0, monthCaptions_->width(), captionHeight_);
            for (int month = 1; month <= 12; ++month) {
                // Signed: the left edge of a column scrolled out of view lies left of 0.
                const QRectF shown =
                    QRectF(x0 + (month - 1) * cell_.width(), 0, cell_.width(), captionHeight_).intersected(strip);
                if (shown.width() > 0) PaintMonthCaption(p, shown, static_cast<unsigned>(month), style_);
            }
        },
        this);
    dayCaptions_ = new CaptionStrip(
        QStringLiteral("plannerDays"),
        [this](QPainter& p) {
            // Day captions follow the vertical scroll the same way, with rows above the view at
            // negative y.
            const int y0 = -verticalScrollBar()->value();
            for (int day = 1; day <= 31; ++day)  // signed, as the months above
                PaintDayCaption(p, QRectF(0, y0 + (day - 1) * cell_.height(), captionWidth_, cell_.height()),
                                static_cast<unsigned>(day), style_);
        },
        this);
    corner_ = new CaptionStrip(
        QStringLiteral("plannerYear"),
        [this](QPainter& p) {
            // The corner stays blank until a list has been shown.
            if (!built_) return;
            p.setFont(style_.small);
            p.setPen(style_.colours.captionInk);
            p.drawText(QRectF(0, 0, captionWidth_, captionHeight_), Qt::AlignCenter, Q(FourDigitYear(planner_.Year())));
        },
        this);

    // The menu's action opens the selected day's details inside session_.guarded, as the keyboard
    // and the double click also do.
    detailsMenu_ = new look::DetailsMenu(this, QStringLiteral("plannerMenu"), QStringLiteral("plannerDetailsAction"),
                                         [this] { session_.guarded([this] { openDetails(); }); });

    look::OnZoom(this, [this] { applyZoom(); });
    InstallPlannerAccessibility();
}

void PlannerView::applyZoom() {
    // A new style brings fonts and metrics for the new zoom and empty width caches; the cached
    // cells and the static texts were prepared with the old fonts, so both are dropped.
    style_ = ScreenPlannerStyle();
    forgetCells();
    for (QHash<QString, QStaticText>& texts : staticTexts_) texts.clear();
    // The year's digits and the widest day number fit beside the sheet.
    captionWidth_ = static_cast<int>(std::ceil(style_.smallMetrics.horizontalAdvance(QStringLiteral("00000")))) + look::Px(4);
    captionHeight_ = look::Px(18);
    horizontalScrollBar()->setSingleStep(look::Px(20));
    verticalScrollBar()->setSingleStep(look::Px(16));
    layOutSheet();
    // The window's bars grow with the zoom after this: once they have, the day is brought back.
    if (selected_ && built_ && viewport()->rect().intersects(cellRect(*selected_)))
        QTimer::singleShot(0, this, [this] {
            if (selected_ && built_) scrollIntoView(*selected_);
        });
}

void PlannerView::layOutSheet() {
    // The selected day stays in view when the cells change their size, if it was in view before.
    const bool selectedShown = selected_ && built_ && viewport()->rect().intersects(cellRect(*selected_));
    setViewportMargins(captionWidth_, captionHeight_, 0, 0);
    // The cells share what room there is beside the captions, but never drop below a readable
    // size; where they would, the sheet scrolls. A scroll bar in one direction takes room from the other.
    const QSize room = maximumViewportSize();
    const int minWidth = look::Px(static_cast<int>(kPlannerCellWidth));
    const int minHeight = look::Px(static_cast<int>(kPlannerCellHeight));
    const int barWidth = verticalScrollBar()->sizeHint().width();
    const int barHeight = horizontalScrollBar()->sizeHint().height();
    // Example: with a room of 1300 × 700 and minimums 100 × 26, width is 108 and height 26; 31 ×
    // 26 = 806 exceeds 700, so the sheet scrolls down.
    int width = std::max(minWidth, room.width() / 12), height = std::max(minHeight, room.height() / 31);
    bool across = 12 * width > room.width(), down = 31 * height > room.height();
    if (across && !down) {
        height = std::max(minHeight, (room.height() - barHeight) / 31);
        down = 31 * height > room.height() - barHeight;
    }
    // Continuing that example with a 16-pixel bar: width becomes (1300 − 16) / 12 = 107, and 12 ×
    // 107 = 1284 still fits, so nothing scrolls across.
    if (down && !across) {
        width = std::max(minWidth, (room.width() - barWidth) / 12);
        across = 12 * width > room.width() - barWidth;
    }
    // Cached layouts are in the old cell's coordinates, so they are dropped only when the size
    // really changes.
    if (QSize(width, height) != cell_) forgetCells();
    cell_ = QSize(width, height);

    // The ranges against the room the bars will leave, not against the viewport of the last
    // layout, whose bars may be about to go.
    const QSize shown(room.width() - (down ? barWidth : 0), room.height() - (across ? barHeight : 0));
    // The range is the sheet's extent beyond the visible room, clamped to 0 when the sheet fits.
    horizontalScrollBar()->setRange(0, std::max(0, 12 * width - shown.width()));
    horizontalScrollBar()->setPageStep(shown.width());
    verticalScrollBar()->setRange(0, std::max(0, 31 * height - shown.height()));
    verticalScrollBar()->setPageStep(shown.height());

    const QRect port = viewport()->geometry();
    // The strips sit just outside the viewport in the margins set above, matching its width or
    // height.
    monthCaptions_->setGeometry(port.left(), port.top() - captionHeight_, port.width(), captionHeight_);
    dayCaptions_->setGeometry(port.left() - captionWidth_, port.top(), captionWidth_, port.height());
    corner_->setGeometry(port.left() - captionWidth_, port.top() - captionHeight_, captionWidth_, captionHeight_);
    // Runs after the new ranges are set, so the scroll values it sets are not clamped by stale
    // ranges.
    if (selectedShown) scrollIntoView(*selected_);
    monthCaptions_->update();
    dayCaptions_->update();
    corner_->update();
    viewport()->update();
}

PlannerSheet PlannerView::sheet() const {
    // The origin is the negated scroll offset, so the sheet's coordinates are the viewport's.
    return {planner_, session_.calendar(), style_,
            QPointF(-horizontalScrollBar()->value(), -verticalScrollBar()->value()), QSizeF(cell_)};
}

void PlannerView::showList(const YearList& list, std::optional<Day> selected) {
    SessionPlanner shown = BuildSessionPlanner(session_, list);
    planner_ = std::move(shown.planner);
    note_ = std::move(shown.note);
    noteBrief_ = std::move(shown.noteBrief);
    noteDetails_ = std::move(shown.noteDetails);
    built_ = true;
    // The new planner can hold a different number of days, so the cache is resized through
    // forgetCells after built_ is set.
    forgetCells();
    // The selection is reset first, so a requested day that the new planner lacks leaves none.
    selected_.reset();
    if (selected) selectDay(*selected);
    corner_->update();
    viewport()->update();
    Q_EMIT noteChanged();
}

void PlannerView::clear() {
    // No repaint is requested here, and with built_ false forgetCells empties the cache.
    planner_ = Planner();
    built_ = false;
    forgetCells();
    selected_.reset();
}

void PlannerView::selectDay(Day d) {
    // Days the planner does not hold are ignored, leaving the old selection.
    if (!built_ || !planner_.DayOf(d)) return;
    selected_ = d;
    scrollIntoView(d);
    viewport()->update();
    // Assistive tools are told only after the selection and the scroll have changed.
    NotifyPlannerSelection(this);
}

void PlannerView::scrollIntoView(Day d) {
    // The whole cell, scrolling as little as it takes.
    const QRect cell = cellRect(d);
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    if (cell.left() < 0) h->setValue(h->value() + cell.left());
    else if (cell.right() >= viewport()->width()) h->setValue(h->value() + cell.right() - viewport()->width() + 1);
    if (cell.top() < 0) v->setValue(v->value() + cell.top());
    else if (cell.bottom() >= viewport()->height()) v->setValue(v->value() + cell.bottom() - viewport()->height() + 1);
}

QRect PlannerView::cellRect(Day d) const {
    // An empty rectangle is returned before a list is shown or for another year than the
    // planner's.
    if (!built_ || d.Year() != planner_.Year()) return {};
    return sheet().CellRect(d.Month(), d.DayOfMonth()).toRect();
}

QStringList PlannerView::cellTexts(Day d) const {
    QStringList texts;
    const PlannerDay* day = built_ ? planner_.DayOf(d) : nullptr;
    if (!day) return texts;
    // The day is laid out afresh at its current place, with the same today flag the paint uses, so
    // the texts match what is shown.
    const PlannerCell cell =
        LayOutPlannerDay(cellRect(d), planner_, *day, session_.calendar(), style_, d == session_.today());
    for (const PlannerCell::Text& text : cell.texts) texts << text.text;
    return texts;
}

void PlannerView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    // The exposed area is filled with the Window colour first, which shows through wherever the
    // sheet paints nothing.
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    if (!built_) return;
    const Day today = session_.today();
    // Today's label is part of each cached layout, so a change of date drops them all.
    if (cellsToday_ != today) forgetCells();
    cellsToday_ = today;
    sheet().Paint(painter, event->rect(), selected_, today,
                  [this, today](QPainter& p, const PlannerDay& day, const QSizeF& size) { paintDay(p, day, size, today); });
}

void PlannerView::paintDay(QPainter& painter, const PlannerDay& day, const QSizeF& size, std::optional<Day> today) {
    // The cache slot is the day's row; cells_ holds one slot per planner day, as sized by
    // forgetCells.
    CachedCell& cached = cells_[static_cast<std::size_t>(day.row)];
    if (!cached.ready) {
        cached.cell = LayOutPlannerDay(QRectF(QPointF(0, 0), size), planner_, day, session_.calendar(), style_,
                                       day.date == today);
        cached.texts.clear();
        cached.textAt.clear();
        for (const PlannerCell::Text& text : cached.cell.texts) {
            QHash<QString, QStaticText>& known = staticTexts_[static_cast<int>(text.font)];
            auto it = known.find(text.text);
            if (it == known.end()) {
                QStaticText prepared(text.text);
                prepared.setTextFormat(Qt::PlainText);
                // Each static text is prepared once per font with an identity transform and shared
                // by every cell that shows the same string.
                prepared.prepare(QTransform(), PlannerFont(style_, text.font));
                it = known.insert(text.text, prepared);
            }
            cached.texts.push_back(*it);
            const qreal width = it->size().width();
            // Right-aligned texts end at their rectangle's right edge; the others start at its
            // left.
            const qreal x = text.align & Qt::AlignRight ? text.rect.right() - width : text.rect.left();
            // Vertically centred using the font's height; example: a rect 20 high and a font 14
            // high put the text 3 below the rect's top.
            const qreal y = text.rect.top() + (text.rect.height() - PlannerMetrics(style_, text.font).height()) / 2;
            cached.textAt.emplace_back(x, y);
        }
        cached.ready = true;
    }
    // Areas are painted from the cached cell on each paint; only the texts' shaping is reused.
    PaintPlannerAreas(painter, cached.cell);
    for (std::size_t i = 0; i < cached.texts.size(); ++i) {
        const PlannerCell::Text& text = cached.cell.texts[i];
        painter.setFont(PlannerFont(style_, text.font));
        painter.setPen(text.colour);
        painter.drawStaticText(cached.textAt[i], cached.texts[i]);
    }
}

void PlannerView::forgetCells() {
    // One not-ready slot per planner day, none before a list is shown.
    cells_.assign(built_ ? planner_.Days().size() : 0, CachedCell());
}

void PlannerView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    layOutSheet();
}

void PlannerView::scrollContentsBy(int dx, int dy) {
    // Only the viewport's pixels are moved; each strip is repainted only when its own axis
    // scrolled.
    viewport()->scroll(dx, dy);
    if (dx) monthCaptions_->update();
    if (dy) dayCaptions_->update();
}

void PlannerView::choose(Day d) {
    // Days outside the program's range are dropped; otherwise only dayChosen is emitted and the
    // selection itself is left to its receiver.
    if (d < kFirstDay || d > kLastDay) return;
    Q_EMIT dayChosen(d);
}

void PlannerView::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is stripped, so keypad arrows and keys act like the main ones.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    // Without a selection every key goes to the scroll area's own handling.
    if (!selected_) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const Day d = *selected_;
    if (key == Qt::Key_Menu || (key == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        showMenuAt(cellRect(d).center());
        return;
    }
    // Strg with a key does what the key does, as in the year list.
    if (modifiers & ~Qt::ControlModifier) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    switch (key) {
        // Up and Down move by a day, Left and Right by a month, the page keys by a year.
        case Qt::Key_Up: choose(d - 1); break;
        case Qt::Key_Down: choose(d + 1); break;
        case Qt::Key_Left: choose(AddMonths(d, -1)); break;
        case Qt::Key_Right: choose(AddMonths(d, 1)); break;
        case Qt::Key_PageUp: choose(AddMonths(d, -12)); break;
        case Qt::Key_PageDown: choose(AddMonths(d, 12)); break;
        case Qt::Key_Home: choose(FirstDayOfYear(d.Year())); break;
        case Qt::Key_End: choose(LastDayOfYear(d.Year())); break;
        case Qt::Key_Return:
        case Qt::Key_Enter: session_.guarded([this] { openDetails(); }); break;
        default: QAbstractScrollArea::keyPressEvent(event); return;
    }
}

void PlannerView::mousePressEvent(QMouseEvent* event) {
    // Focus is taken for any button, but only the left one chooses a day.
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton || !built_) return;
    if (const std::optional<Day> d = sheet().DayAt(event->position())) choose(*d);
}

void PlannerView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !built_) return;
    const std::optional<Day> d = sheet().DayAt(event->position());
    if (!d) return;
    choose(*d);
    // Opens the selected day's details inside session_.guarded, like the Return key.
    session_.guarded([this] { openDetails(); });
}

void PlannerView::contextMenuEvent(QContextMenuEvent* event) {
    if (!built_) return;
    // A click's menu is about the day clicked (the position is the viewport's); the keyboard's
    // about the selected day.
    if (event->reason() != QContextMenuEvent::Mouse) {
        if (selected_) showMenuAt(cellRect(*selected_).center());
        return;
    }
    const std::optional<Day> d = sheet().DayAt(event->pos());
    if (!d) return;
    choose(*d);
    showMenuAt(event->pos());
}

void PlannerView::showMenuAt(const QPoint& viewportPos) {
    // The viewport position is mapped to the screen; nothing opens without a selection.
    if (selected_) detailsMenu_->openAt(viewport()->mapToGlobal(viewportPos));
}

void PlannerView::openDetails() {
    const PlannerDay* day = selected_ && built_ ? planner_.DayOf(*selected_) : nullptr;
    if (!day) return;
    // The dialog runs modally and returns when it is closed.
    DayDetailsDialog details(session_.calendar(), DetailsDayOf(day->date), planner_.DayEntriesOf(*day), this);
    details.exec();
}

bool PlannerView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Resize) {
        // A scroll bar came or went: the ranges and the captions follow the viewport.
        const bool handled = QAbstractScrollArea::viewportEvent(event);
        layOutSheet();
        return handled;
    }
    if (event->type() == QEvent::ToolTip && built_) {
        auto* help = static_cast<QHelpEvent*>(event);
        const std::optional<Day> d = sheet().DayAt(help->pos());
        if (d)
            QToolTip::showText(help->globalPos(), toolTipOf(*d), viewport(), cellRect(*d));
        else
            QToolTip::hideText();
        // Tooltip events are consumed whenever a list is shown, including those over no day.
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

QString PlannerView::toolTipOf(Day d) const {
    const PlannerDay* day = planner_.DayOf(d);
    if (!day) return {};
    const OpenedCalendar& calendar = session_.calendar();
    // The first line is the weekday abbreviation and the date, followed by the holiday and the
    // school holidays when there are any.
    QStringList lines{Q(GermanDayAbbrev(d)) + QLatin1Char(' ') + Q(FormatDdMmYyyy(d))};
    if (!day->holiday.empty()) lines << Q(day->holiday);
    if (!day->schoolHoliday.empty()) lines << QStringLiteral("Schulferien: ") + Q(day->schoolHoliday);
    const std::vector<DayEntry> entries = planner_.DayEntriesOf(*day);
    for (std::size_t i = 0; i < entries.size() && i < kToolTipEntries; ++i)
        lines << Q(PrintedEntryText(calendar, entries[i]));
    if (entries.size() > kToolTipEntries)
        lines << QStringLiteral("… und %1 weitere").arg(entries.size() - kToolTipEntries);
    const std::vector<std::uint32_t> bars = planner_.BarRecords(*day);
    for (std::size_t i = 0; i < bars.size() && i < kToolTipEntries; ++i)
        lines << QStringLiteral("▮ ") + Q(PrintedEntryText(calendar, {bars[i], std::nullopt}));
    if (bars.size() > kToolTipEntries)
        lines << QStringLiteral("… und %1 weitere mehrtägige").arg(bars.size() - kToolTipEntries);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace datolino
