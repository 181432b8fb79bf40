#pragma once
#include <QWidget>
#include <vector>

class QComboBox;
class QTableWidget;

namespace datolino {

class Session;
class TBar;

// The school-holiday view: country and year above the table of the regions' holiday periods.
class FerienView : public QWidget {
    Q_OBJECT
public:
    FerienView(Session& session, QWidget* parent);

    // What switching to the view does: the first time, the current year of the chosen country.
    void Enter();
    // Shows the table of Year for the chosen country; a missing file leaves the table as it was.
    void LadeFerienJahr(const QString& year);

private:
    void countryChosen();
    QString FerienFile(const QString& country) const;
    void selectCurrentYear();
    void readYearsOf(const QString& file);

    Session& session_;
    TBar* ferienBar_;
    QComboBox* countryBox_;
    QComboBox* yearBox_;
    QTableWidget* table_;
    std::vector<int> columnWidths_;  // empty until the first load
    bool yearsRead_ = false;
};

}  // namespace datolino
