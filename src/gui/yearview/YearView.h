#pragma once
#include <QDate>
#include <QWidget>
#include <optional>
#include <set>

#include "gui/look/ListGrid.h"
#include "core/records/SkippedRecords.h"

class QLabel;
class QMenu;
class QPushButton;
class QTableView;

namespace datolino {


class Session;
class TBar;
class YearListModel;
struct YearList;

// The appointments view: the go-to bar with the selected day's date above the year list, one
// row per day of the shown year.
class YearView : public QWidget {
    Q_OBJECT
public:
    YearView(Session& session, QWidget* parent);

    // Builds the list of YearText (1 to 9999) and, when GotoFlag, brings GotoDate
    // ("dd.mm.yyyy") to the top and selects it; otherwise the selected row stays.
    void UpdateDates(const QString& yearText, const QString& gotoDate, bool gotoFlag);
    // The current year with today at the top.
    void ShowCurrentYear();
    // The same year again after the file was read anew; the selected day and the scroll stay.
    void Rebuild();
    const YearList& List() const;
    const QString& ShownYear() const { return shownYear_; }
    // The selected day, invalid while the list is empty.
    QDate SelectedDay() const;
    // A new file: its bad records are reported again.
    void ForgetReportedRecords() { reportedSkipped_.clear(); }

    void openGoToDialog();
    void openDetails();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showSelectedDay();
    void applyGoto(int row);
    void reportSkipped(const std::vector<SkippedRecord>& skipped);

    Session& session_;
    TBar* goToBar_;
    QPushButton* goToButton_;
    QLabel* selectedDayPanel_;
    ListGrid* grid_;
    YearListModel* model_;
    QMenu* detailsMenu_;
    QString shownYear_;
    std::optional<int> pendingGoto_;
    std::set<std::size_t> reportedSkipped_;
};

}  // namespace datolino
