#pragma once
#include <QAbstractScrollArea>
#include <QHash>
#include <QStaticText>
#include <optional>
#include <vector>

#include "core/dates/Date.h"
#include "core/planner/Planner.h"
#include "gui/planner/PlannerPainter.h"


namespace datolino {
namespace look {
class DetailsMenu;
}

class WindowSession;
struct YearList;

// The wall planner of the shown year: twelve month columns of up to 31 days, the month names and
// day numbers fixed above and beside them. The cells grow to fill the window and never shrink
// below a readable size; below that the sheet scrolls by pixels. It shows the year list's year and
// selected day; choosing a day asks the window to select it there.
class PlannerView : public QAbstractScrollArea {
    Q_OBJECT
public:
    PlannerView(WindowSession& session, QWidget* parent);

    // Builds the planner of List (which must outlive it until the next call or clear()) with Selected.
    void showList(const YearList& list, std::optional<Day> selected);
    // Forgets the planner: its list is about to change while the view is hidden.
    void clear();
    bool isBuilt() const { return built_; }
    // Shows D as the selected day and scrolls it into view; a day of another year is left alone.
    void selectDay(Day d);
    std::optional<Day> selectedDay() const { return selected_; }
    int shownYear() const { return planner_.Year(); }
    // What the view says of its year for the bar: "keine Ferientermine für 2040", or that the
    // school-holiday file cannot be read; "" when all is well. The details tell why.
    const QString& note() const { return note_; }
    const QString& noteBrief() const { return noteBrief_; }
    const QString& noteDetails() const { return noteDetails_; }
    // The planner shown and the window's session: what assistive tools read of each cell.
    const Planner& planner() const { return planner_; }
    const WindowSession& session() const { return session_; }

    // Where the cell of D lies in the viewport, empty for a day of another year.
    QRect cellRect(Day d) const;
    // The texts the cell of D shows, in the order they are laid out.
    QStringList cellTexts(Day d) const;
    void openDetails();

Q_SIGNALS:
    // The user chose a day: by click, by key, or by the context menu.
    void dayChosen(Day d);
    void noteChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void applyZoom();
    void layOutSheet();
    PlannerSheet sheet() const;
    void choose(Day d);
    void scrollIntoView(Day d);
    void showMenuAt(const QPoint& viewportPos);
    QString toolTipOf(Day d) const;
    void paintDay(QPainter& painter, const PlannerDay& day, const QSizeF& size, std::optional<Day> today);
    void forgetCells();

    WindowSession& session_;
    PlannerStyle style_;
    Planner planner_;
    bool built_ = false;
    std::optional<Day> selected_;
    QString note_;
    QString noteBrief_;
    QString noteDetails_;
    QSize cell_;
    // Each day's cell as last laid out, its texts ready to draw: a repaint only draws.
    struct CachedCell {
        PlannerCell cell;
        std::vector<QStaticText> texts;
        std::vector<QPointF> textAt;  // where each text's top left goes
        bool ready = false;
    };
    std::vector<CachedCell> cells_;
    std::optional<Day> cellsToday_;  // the day the cells were laid out on
    // The texts ready to draw by font: most repeat from cell to cell.
    QHash<QString, QStaticText> staticTexts_[3];
    int captionWidth_ = 0;
    int captionHeight_ = 0;
    QWidget* monthCaptions_;
    QWidget* dayCaptions_;
    QWidget* corner_;
    look::DetailsMenu* detailsMenu_;
};

}  // namespace datolino
