#pragma once
#include <QWidget>

#include "gui/look/ListGrid.h"
#include "gui/lists/RecordListDelegate.h"
#include "gui/lists/RecordListModel.h"

class QTableView;

namespace datolino {
namespace look {
class DetailsMenu;
}


class WindowSession;

// A view that lists records, one per row (the task list and the search results). Return, a
// double click or "Details..." in the context menu open the chosen record's details.
class RecordListView : public QWidget {
    Q_OBJECT
public:
    void openDetails();
    void clear() { model_->clear(); }

protected:
    RecordListView(WindowSession& session, const QString& gridName, RecordListModel::TextFn text,
                   RecordListDelegate::Describe describe, QWidget* parent);

    WindowSession& session() const { return session_; }
    void setRecords(std::vector<std::uint32_t> records) { model_->setRecords(std::move(records)); }
    QTableView* grid() const { return grid_; }

private:
    WindowSession& session_;
    RecordListModel* model_;
    ListGrid* grid_;
    look::DetailsMenu* detailsMenu_;
};

}  // namespace datolino
