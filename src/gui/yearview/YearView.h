#pragma once
#include <QWidget>
#include <functional>
#include <optional>
#include <set>

#include "core/dates/Date.h"
#include "core/records/SkippedRecords.h"

namespace datolino {
namespace look {
class DetailsMenu;
}

class ListGrid;
class WindowSession;
class YearListModel;
struct YearList;

// The appointments view: the year list, one row per day of the shown year. Its list and selected
// day are those of the planner, too; the window's go-to bar shows the day.
class YearView : public QWidget {
    Q_OBJECT
public:
    YearView(WindowSession& session, QWidget* parent);

    // Builds the list of Year (kFirstYear..kLastYear) and, with Select, brings that day to the top
    // and selects it; without, the selected row stays.
    void showYear(int year, std::optional<Day> select);
    // The current year with today at the top.
    void showCurrentYear();
    // The same year again after the file was read anew; the selected day and the scroll stay.
    void rebuild();
    const YearList& list() const;
    int shownYear() const;
    // The selected day, none while the list is empty.
    std::optional<Day> selectedDay() const;
    // Selects D and scrolls it into view; a day of another year shows that year first.
    void selectDay(Day d);
    // A new file: its bad records are reported again.
    void forgetReportedRecords() { reportedSkipped_.clear(); }

    // Asks for a day and shows it; BeforeShowing runs only when the user chose one.
    void openGoToDialog(const std::function<void()>& beforeShowing = {});
    void openDetails();

Q_SIGNALS:
    // Another day is selected, or the same day in a new list.
    void selectionChanged();
    // The list was built anew: another year, calendar selection, region or content of the file.
    void listChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showSelectedDay();
    void applyGoto(int row);
    void reportSkipped(const std::vector<SkippedRecord>& skipped);

    WindowSession& session_;
    ListGrid* grid_;
    YearListModel* model_;
    look::DetailsMenu* detailsMenu_;
    std::optional<int> pendingGoto_;
    std::set<std::size_t> reportedSkipped_;
};

}  // namespace datolino
