#pragma once
#include <QDialog>
#include <cstdint>
#include <vector>

#include "core/daytexts/DayDetails.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;

namespace datolino {

class OpenedCalendar;

// The entries of one day (or the one entry of a task or search row) with every field of the
// chosen entry; it shows and changes nothing else.
class DayDetailsDialog : public QDialog {
    Q_OBJECT
public:
    DayDetailsDialog(const OpenedCalendar& calendar, DetailsDay day, const std::vector<DayEntry>& entries,
                     QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showFirstEntry();
    void showChosenEntry();

    const OpenedCalendar& calendar_;
    DetailsDay day_;
    QLabel* dateLabel_;
    QListWidget* entryList_;
    QPlainTextEdit* detailsText_;
};

}  // namespace datolino
