#include "gui/lists/TaskView.h"

#include "gui/bars/TaskFilterBar.h"
#include "gui/look/QtText.h"
#include "gui/session/WindowSession.h"

namespace datolino {

TaskView::TaskView(WindowSession& session, const TaskFilterBar& filter, QWidget* parent)
    : RecordListView(
          session, QStringLiteral("taskList"),
          [&session](std::uint32_t record, int column) -> QString {
              const auto row = session.calendar().TaskRowOf(record);
              return row && column == RecordListModel::TextColumn ? Q(row->subject) : QString();
          },
          [&session](std::uint32_t record) -> std::optional<RecordRowLook> {
              const auto row = session.calendar().TaskRowOf(record);
              if (!row) return std::nullopt;
              return RecordRowLook{QString(), Q(row->subject), row->done};
          },
          parent),
      filter_(filter) {
    setObjectName(QStringLiteral("taskView"));
    grid()->setAccessibleName(QStringLiteral("Aufgaben"));
}

void TaskView::refresh() { setRecords(session().calendar().Tasks(filter_.showDone(), filter_.category())); }

}  // namespace datolino
