#pragma once
#include "gui/lists/RecordListView.h"

namespace datolino {

class TaskFilterBar;

// The task list: the tasks that pass the filter bar's switches, in the task order.
class TaskView : public RecordListView {
    Q_OBJECT
public:
    TaskView(WindowSession& session, const TaskFilterBar& filter, QWidget* parent);
    // Lists the tasks again with the filter as it is now.
    void refresh();

private:
    const TaskFilterBar& filter_;
};

}  // namespace datolino
