// The main window's task and search views.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>

#include "gui/look/QtText.h"
#include "gui/mainwindow/TFMain.h"
#include "gui/lists/RecordListModel.h"
#include "core/lists/Search.h"
#include "core/lists/TaskList.h"

namespace datolino {

// The list is rebuilt from the current filters each time: calendars, the done checkbox and
// CurrentCategory. Calling this also switches to the task view.
void TFMain::mnu_ViewTaskClick() {
    ShowView(View::Tasks);
    taskModel->SetRecords(BuildTaskList(data.DatesList, calendars, cbErl->isChecked(), CurrentCategory, collator));
}

void TFMain::cbTaskSelect() {
    // Without entries there is no current one, and the filter stays as it was.
    if (cbTask->count() > 0 && cbTask->currentIndex() >= 0) CurrentCategory = cbTask->currentText().toStdString();
    mnu_ViewTaskClick();
}

// The checkbox filters the visible list. In the search view it reruns the search; otherwise it
// rebuilds the task list, which also switches to the task view.
void TFMain::cbErlClick() {
    if (sgFind->isVisible()) {
        bnFindClick();
        return;
    }
    cbTaskSelect();
}

void TFMain::mnu_FindClick() { ShowView(View::Search); }

void TFMain::bnFindClick() {
    // Clearing first means a search that throws leaves an empty list, not stale rows.
    findModel->Clear();
    const SearchResult result = SearchEntries(data.DatesList, edFind->text().toStdString(), calendars,
                                              cbErl->isChecked(), CurrentCategory, collator);
    findModel->SetRecords(result.records);
    // Bad dates are reported after the results are already in the grid.
    if (!result.badDates.empty()) ShowMessage(Q(BadDatesMessage(result.badDates)));
}

}  // namespace datolino
