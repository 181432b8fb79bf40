#pragma once
#include <QStyledItemDelegate>
#include <cstdint>
#include <functional>
#include <optional>

namespace datolino {

// What one row of the task or search list draws.
struct RecordRowLook {
    QString marker;  // column 0: "A" or "T", empty in the task list
    QString text;    // column 2
    bool done = false;
};

// Draws the task and search lists: the marker in the fixed column, the text in column 2, done
// entries struck out in gray. The empty row keeps the grid's own background.
class RecordListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using Describe = std::function<std::optional<RecordRowLook>(std::uint32_t record)>;
    RecordListDelegate(Describe describe, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    Describe describe_;
};

}  // namespace datolino
