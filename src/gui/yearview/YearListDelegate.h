#pragma once
#include <QStyledItemDelegate>

namespace datolino {

// Draws the year list: red dates and gray lines under Sundays and public holidays, the entries
// or a holiday's name in small red letters, today's entry cell in yellow.
class YearListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace datolino
