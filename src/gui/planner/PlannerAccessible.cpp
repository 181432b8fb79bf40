/*
 * Exposes the year planner to accessibility tools as a table of 31 rows (the days of a month) by
 * 12 columns (the months). Each cell gives its day's spoken name and description, its selection
 * and focus, and a press action that chooses the day. A factory installed at application startup
 * gives PlannerView objects of exactly that class a PlannerTableAccessible and a FocusRelay. The
 * table makes its cell interfaces when first asked and registers them, caching their ids by index.
 * Cells hold a guarded pointer to the view and derive everything from its shown year and
 * selection. NotifyPlannerSelection announces the selected cell; the relay calls it after the
 * planner gains focus.
 */
#include "gui/planner/PlannerAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <utility>

#include "core/planner/Planner.h"
#include "gui/look/QtText.h"
#include "gui/planner/PlannerView.h"
#include "gui/session/WindowSession.h"

namespace datolino {

namespace {

constexpr int kRows = 31;     // the days of a month
constexpr int kColumns = 12;  // the months
// 372 cells, some of them days that do not exist.
constexpr int kCells = kRows * kColumns;

// The day of a cell, nothing for the cells between the months' ends (a 30 February).
std::optional<Day> DayOfCell(int year, int row, int column) {
    // In a common year, column 1 (February) row 28 gives 29 > 28, so no day.
    if (row + 1 > DaysInMonth(year, column + 1)) return std::nullopt;
    return Day(year, static_cast<unsigned>(column + 1), static_cast<unsigned>(row + 1));
}

// Where a cell lies on the screen: the sheet's cells are all alike, so a missing day's place
// follows from the first of its month.
QRect ScreenRect(const PlannerView& view, int row, int column) {
    if (!view.isBuilt()) return {};
    // Only the first day of a month, which always exists, is asked of the view; row 29 (day 30)
    // then lies 29 cell heights lower, 580 px with 20 px cells.
    const QRect first = view.cellRect(Day(view.shownYear(), static_cast<unsigned>(column + 1), 1));
    const QRect local = first.translated(0, row * first.height());
    // Accessibility rects are in screen coordinates, so the viewport-local corner is mapped to
    // global.
    return QRect(view.viewport()->mapToGlobal(local.topLeft()), local.size());
}

class PlannerTableAccessible;

class PlannerCellAccessible : public QAccessibleInterface,
                              public QAccessibleTableCellInterface,
                              public QAccessibleActionInterface {
public:
    PlannerCellAccessible(PlannerView* view, int row, int column) : view_(view), row_(row), column_(column) {}

    // A cell outlives neither the view's deletion nor an unbuilt sheet; everything below checks
    // this, directly or through day().
    bool isValid() const override { return view_ && view_->isBuilt(); }
    // A cell is no QObject of its own; parent() leads tools to the view.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(view_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return view_ ? ScreenRect(*view_, row_, column_) : QRect(); }

    QString text(QAccessible::Text t) const override {
        const std::optional<Day> d = day();
        // A non-day cell is named so a tool does not read it as blank; its other texts stay empty.
        if (!d) return t == QAccessible::Name ? QStringLiteral("kein Tag") : QString();
        const PlannerDay* plannerDay = view_->planner().DayOf(*d);
        if (!plannerDay) return {};
        if (t != QAccessible::Name && t != QAccessible::Description) return {};
        const WindowSession& session = view_->session();
        const SpokenPlannerDay spoken =
            SpeakPlannerDay(view_->planner(), *plannerDay, session.calendar(), *d == session.today());
        return Q(t == QAccessible::Name ? spoken.name : spoken.description);
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const std::optional<Day> d = day();
        if (!d) {
            state.disabled = true;
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        // Both sides are optionals; with no day selected this is false for every day cell.
        const bool selected = view_->selectedDay() == d;
        state.selected = selected;
        state.focused = selected && view_->hasFocus();
        const QRect shown(view_->viewport()->mapToGlobal(QPoint(0, 0)), view_->viewport()->size());
        // A cell scrolled out of the viewport's visible area is marked offscreen.
        state.offscreen = !shown.intersects(rect());
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableCellInterface) return static_cast<QAccessibleTableCellInterface*>(this);
        if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    // QAccessibleTableCellInterface
    bool isSelected() const override { return view_ && view_->selectedDay() && view_->selectedDay() == day(); }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    // QAccessibleActionInterface: pressing a cell selects its day, as a click does.
    QStringList actionNames() const override {
        // Non-day cells offer no action.
        return day() ? QStringList{pressAction(), setFocusAction()} : QStringList();
    }
    void doAction(const QString& name) override {
        const std::optional<Day> d = day();
        if (!d || !view_ || (name != pressAction() && name != setFocusAction())) return;
        // The tool's user goes to the cell: the window comes to the front with the planner focused.
        view_->window()->activateWindow();
        view_->setFocus(Qt::OtherFocusReason);
        Q_EMIT view_->dayChosen(*d);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    std::optional<Day> day() const {
        if (!isValid()) return std::nullopt;
        // Depends on the shown year, so the same cell names another day once the year changes.
        return DayOfCell(view_->shownYear(), row_, column_);
    }

private:
    QPointer<PlannerView> view_;
    int row_;
    int column_;
};

class PlannerTableAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit PlannerTableAccessible(PlannerView* view) : QAccessibleWidget(view, QAccessible::Table) {}
    ~PlannerTableAccessible() override {
        // The table registered every cell it made, so it deletes them with itself.
        for (const QAccessible::Id id : std::as_const(cells_)) QAccessible::deleteAccessibleInterface(id);
    }

    PlannerView* view() const { return static_cast<PlannerView*>(widget()); }

    QString text(QAccessible::Text t) const override {
        const QString own = QAccessibleWidget::text(t);
        if (!own.isEmpty() || !view()->isBuilt()) return own;
        // Only texts the widget itself leaves empty are filled: the name from the shown year.
        if (t == QAccessible::Name) return QStringLiteral("Jahresplaner %1").arg(Q(FourDigitYear(view()->shownYear())));
        // What the bar's note says of the year, with its reasons.
        if (t == QAccessible::Description)
            return view()->noteDetails().isEmpty() ? view()->note() : view()->noteDetails();
        return own;
    }

    // The 372 cells come first, the widget's own children after them.
    int childCount() const override { return (view()->isBuilt() ? kCells : 0) + QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override {
        const int cells = view()->isBuilt() ? kCells : 0;
        if (index < 0) return nullptr;
        // Row-major: index 40 gives row 3, column 4, the 4 May; index 372 is the widget's child 0.
        if (index < cells) return cell(index / kColumns, index % kColumns);
        return QAccessibleWidget::child(index - cells);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (const auto* cell = dynamic_cast<const PlannerCellAccessible*>(child))
            return cell->rowIndex() * kColumns + cell->columnIndex();
        const int index = QAccessibleWidget::indexOfChild(child);
        return index < 0 ? index : index + (view()->isBuilt() ? kCells : 0);
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Walks every cell's screen rect; only a built sheet has cells to hit.
        for (int column = 0; view()->isBuilt() && column < kColumns; ++column)
            for (int row = 0; row < kRows; ++row)
                if (ScreenRect(*view(), row, column).contains(x, y)) return cell(row, column);
        return QAccessibleWidget::childAt(x, y);
    }
    QAccessibleInterface* focusChild() const override {
        // Only a focused planner reports its selected cell as focused.
        if (!view()->hasFocus()) return nullptr;
        return selectedCell();
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        // Outside the 31 by 12 grid, or on an unbuilt sheet, no cell.
        if (row < 0 || row >= kRows || column < 0 || column >= kColumns || !view()->isBuilt()) return nullptr;
        return cell(row, column);
    }
    int selectedCellCount() const override { return selectedCell() ? 1 : 0; }
    QList<QAccessibleInterface*> selectedCells() const override {
        if (QAccessibleInterface* cell = selectedCell()) return {cell};
        return {};
    }
    QString columnDescription(int column) const override {
        // Column 0 is the first month; rows are described by their day number.
        return column >= 0 && column < kColumns ? Q(GermanMonthName(static_cast<unsigned>(column + 1))) : QString();
    }
    QString rowDescription(int row) const override { return row >= 0 && row < kRows ? QString::number(row + 1) : QString(); }
    // Only single cells are selectable: rows and columns never are, and selecting them fails.
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return kColumns; }
    int rowCount() const override { return kRows; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    QAccessibleInterface* selectedCell() const {
        const std::optional<Day> d = view()->selectedDay();
        // A selected day of another year has no cell on this sheet.
        if (!d || !view()->isBuilt() || d->Year() != view()->shownYear()) return nullptr;
        // The 14 March gives row 13, column 2.
        return cell(static_cast<int>(d->DayOfMonth()) - 1, static_cast<int>(d->Month()) - 1);
    }

private:
    // A cell keeps its identity for the tools while the view lives; what it says follows the view.
    QAccessibleInterface* cell(int row, int column) const {
        const int index = row * kColumns + column;
        // A registered interface is returned again, so a tool sees the same cell on every query.
        if (const auto known = cells_.constFind(index); known != cells_.constEnd())
            return QAccessible::accessibleInterface(*known);
        auto* cell = new PlannerCellAccessible(view(), row, column);
        cells_.insert(index, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }

    // Mutable because the const getters make cells as they are first asked.
    mutable QHash<int, QAccessible::Id> cells_;
};

// When the planner gets the focus, the tools hear its selected cell after the planner itself.
class FocusRelay : public QObject {
public:
    explicit FocusRelay(PlannerView* view) : QObject(view) { view->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            // The guarded pointer lets the deferred call see a view deleted meanwhile.
            QPointer<PlannerView> view = static_cast<PlannerView*>(watched);
            // Deferred to the event loop, so it runs after the focus-in event has been handled.
            QTimer::singleShot(0, this, [view] {
                if (view) NotifyPlannerSelection(view);
            });
        }
        // The event always goes on to the view.
        return false;
    }
};

QAccessibleInterface* PlannerFactory(const QString&, QObject* object) {
    auto* view = qobject_cast<PlannerView*>(object);
    // The exact class check leaves subclasses, which qobject_cast would accept, to Qt's own
    // interfaces.
    if (!view || object->metaObject() != &PlannerView::staticMetaObject) return nullptr;
    // Parented to the view, so the relay goes with it.
    new FocusRelay(view);
    return new PlannerTableAccessible(view);
}

}  // namespace

void InstallPlannerAccessibility() {
    // A function-local static runs its initialiser once, so repeated calls install the factory
    // only once.
    static const bool installed = [] {
        QAccessible::installFactory(&PlannerFactory);
        return true;
    }();
    (void)installed;
}
// Before any widget exists: a widget's interface is made once, when a tool first asks.
Q_COREAPP_STARTUP_FUNCTION(InstallPlannerAccessibility)

void NotifyPlannerSelection(PlannerView* planner) {
    // Does nothing while no tool listens or the planner lacks focus.
    if (!QAccessible::isActive() || !planner->hasFocus()) return;
    // The view's interface may come from elsewhere; then nothing is announced.
    auto* table = dynamic_cast<PlannerTableAccessible*>(QAccessible::queryAccessibleInterface(planner));
    QAccessibleInterface* cell = table ? table->selectedCell() : nullptr;
    if (!cell) return;
    // Focus first, then Selection, both for the selected cell.
    QAccessibleEvent focus(cell, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
    QAccessibleEvent selection(cell, QAccessible::Selection);
    QAccessible::updateAccessibility(&selection);
}

}  // namespace datolino
