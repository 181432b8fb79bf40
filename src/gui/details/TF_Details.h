#pragma once
#include <QDialog>
#include <cstdint>
#include <vector>

#include "core/text/LineList.h"
#include "core/holidays/Holidays.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;

namespace datolino {

// The entries of one day (or the one entry of a task or search row) with every field of the
// chosen entry; it shows and changes nothing else.
class TF_Details : public QDialog {
    Q_OBJECT
public:
    TF_Details(const QString& dateText, const std::vector<std::uint32_t>& records, const LineList& dates,
               HolidayTable& holidays, QWidget* parent);

    QLabel* pnDate;
    QListWidget* lbDates;
    QPlainTextEdit* Memo1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void lbDatesClick();

    const LineList& dates_;
    HolidayTable& holidays_;
};

}  // namespace datolino
