#pragma once
#include <QWidget>
#include <vector>

class QComboBox;
class QLabel;
class QTableWidget;

namespace datolino {

class WindowSession;
class ViewBar;

// The school-holiday view: country and year above the table of the regions' holiday periods.
class FerienView : public QWidget {
    Q_OBJECT
public:
    FerienView(WindowSession& session, QWidget* parent);

    // What switching to the view does: the first time, the current year of the chosen country.
    void enter();
    // Shows the table of the year chosen in the year box for the chosen country; a missing file
    // leaves the table as it was but for the region column's width.
    void loadChosenYear();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyZoom();
    void fitRegionColumn();
    void fitYearBox();
    // Scrolls by the arrow Key through the current cell where it is wider than the view; false
    // when the key may move on to the next cell.
    bool scrollThroughWideCell(int key);
    void countryChosen();
    QString ferienFile(const QString& country) const;
    void selectCurrentYear();
    void readYearsOf(const QString& file);

    WindowSession& session_;
    ViewBar* ferienBar_;
    QComboBox* countryBox_;
    QComboBox* yearBox_;
    // Row 0 (the period captions) and column 0 (the regions) stand in the table's headers, so
    // they stay in place when the table scrolls and cannot be selected.
    QTableWidget* table_;
    QLabel* cornerCaption_;
    QLabel* attribution_;
    bool loadedOnce_ = false;
    int regionWidth_ = 130;  // the region column's least width at 100 %
    std::vector<int> columnWidths_;  // empty until the first load
    bool yearsRead_ = false;
};

}  // namespace datolino
