// The main window's year view: building the list, going to a date, the selected day, details.
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

#include "gui/look/QtText.h"
#include "gui/mainwindow/TFMain.h"
#include "core/text/Error.h"
#include "core/text/Fields.h"
#include "gui/lists/RecordListModel.h"
#include "core/records/SkippedRecords.h"
#include "gui/details/TF_Details.h"
#include "gui/yearview/TF_GetDate.h"
#include "gui/yearview/YearListModel.h"

namespace datolino {

// Throws DatolinoError for text such as "abc" or "0". The current row number survives the rebuild,
// clamped to the new list: row 400 with 370 rows becomes 369, and an empty list gives −1, an
// invalid index.
void TFMain::UpdateDates(const QString& yearText, const QString& gotoDate, bool gotoFlag) {
    bool ok = false;
    const int year = yearText.toInt(&ok);
    if (!ok || year < 1 || year > 9999)
        throw DatolinoError("„" + yearText.toStdString() + "“ ist kein Jahr von 1 bis 9999.");
    const int keptRow = sgYear->currentIndex().isValid() ? sgYear->currentIndex().row() : 0;

    YearList list = BuildYearList(data.DatesList, calendars, year);
    // The skipped records are copied before the list is moved into the model.
    std::vector<SkippedRecord> skipped = list.skipped;
    ShownYear = YearText(year);
    yearModel->SetList(std::move(list));
    sgYear->setCurrentIndex(yearModel->index(std::min(keptRow, yearModel->rowCount() - 1), YearListModel::EntryColumn));

    if (gotoFlag) {
        if (const auto date = TryParseDate(gotoDate.toStdString())) {
            if (const auto row = GotoRow(year, *date)) {
                if (isVisible())
                    ApplyGoto(*row);
                else
                    pendingGoto_ = *row;  // the grid can scroll only once it has its size
            }
        }
    }
    // Panel1 is refreshed even without a goto, because the clamped current row may now show a
    // different date.
    sgYearSelection();
    ReportSkipped(skipped);
}

void TFMain::ApplyGoto(int row) {
    // Qt clamps the value to the scroll range, so the value is read back. Near the end of the
    // list, the current row becomes the real top row, not the requested row.
    sgYear->verticalScrollBar()->setValue(std::max(row, 0));
    const int top = sgYear->verticalScrollBar()->value();
    sgYear->setCurrentIndex(yearModel->index(top, YearListModel::EntryColumn));
    if (isVisible()) sgYear->setFocus();
}

void TFMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (pendingGoto_) {
        const int row = *pendingGoto_;
        pendingGoto_.reset();
        // A zero-delay timer runs the goto on a later pass of the event loop, after the show has
        // finished.
        QTimer::singleShot(0, this, [this, row] { ApplyGoto(row); });
    }
}

void TFMain::sgYearSelection() {
    const QModelIndex current = sgYear->currentIndex();
    // With no current row or an empty list, Panel1 keeps its old text.
    if (!current.isValid() || yearModel->rowCount() == 0) return;
    Panel1->setText(Q(FormatDdMmYyyy(yearModel->List().DateOfRow(current.row()))));
}

void TFMain::ReportSkipped(const std::vector<SkippedRecord>& skipped) {
    std::vector<SkippedRecord> fresh;
    for (const SkippedRecord& s : skipped)
        if (reportedSkipped_.insert(s.record).second) fresh.push_back(s);
    if (!fresh.empty()) ShowMessage(Q(SkippedRecordsMessage(fresh)));
}

void TFMain::bnDetailsClick() {
    // In the year view the date comes from Panel1. In a list view it is replaced by field 3 of the
    // chosen record.
    QString dateText = Panel1->text();
    std::vector<std::uint32_t> records;
    if (sgYear->isVisible()) {
        const QModelIndex current = sgYear->currentIndex();
        if (current.isValid()) records = yearModel->List().entries[static_cast<std::size_t>(current.row())];
    }
    // Only the visible grid is used. The year records picked up above are then replaced by that
    // one record.
    for (auto [grid, model] : {std::pair{sgFind, findModel}, std::pair{sgTask, taskModel}}) {
        if (!grid->isVisible()) continue;
        const auto record = model->RecordAt(grid->currentIndex().row());
        // The empty row, or a number the loaded file does not have, opens nothing.
        if (!record || *record >= data.DatesList.size()) return;
        records = {*record};
        dateText = Q(GetField(kRecordSep, data.DatesList[*record], 3));
    }
    TF_Details details(dateText, records, data.DatesList, holidays, this);
    details.exec();
}

void TFMain::Button1Click() {
    TF_GetDate dialog(this);
    if (dialog.exec() != QDialog::Accepted) return;
    const QDate chosen = dialog.Chosen();
    // The chosen date's year is built, and the view then goes to that date.
    UpdateDates(YearText(chosen.year()), Q(FormatDdMmYyyy(ToDateValue(chosen))), true);
}

}  // namespace datolino
