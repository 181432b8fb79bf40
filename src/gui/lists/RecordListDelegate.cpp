#include "gui/lists/RecordListDelegate.h"

#include <QPainter>

#include "gui/look/Look.h"
#include "gui/lists/RecordListModel.h"
#include "gui/look/Zoom.h"

namespace datolino {

RecordListDelegate::RecordListDelegate(Describe describe, QObject* parent)
    : QStyledItemDelegate(parent), describe_(std::move(describe)) {}

void RecordListDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const RecordListModel*>(index.model());
    if (!model || index.column() == RecordListModel::IdColumn) return;
    const QRect r = option.rect;
    const QPalette& pal = option.palette;
    const auto record = model->recordAt(index.row());
    const std::optional<RecordRowLook> look = record ? describe_(*record) : std::nullopt;
    p->save();
    p->setFont(look::TextFont());
    if (index.column() == RecordListModel::MarkerColumn) {
        p->fillRect(r, pal.color(QPalette::Button));
        if (look && !look->marker.isEmpty()) {
            p->setPen(look::Ink(pal, Qt::black, pal.color(QPalette::Button)));
            p->drawText(r.adjusted(look::Px(2), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, look->marker);
        }
        p->setPen(pal.color(QPalette::Mid));
        p->drawLine(r.right(), r.top(), r.right(), r.bottom());
    } else {
        const bool selected = option.state & QStyle::State_Selected;
        const QColor background = selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base);
        p->fillRect(r, background);
        if (look) {
            QFont font = look::TextFont();
            font.setStrikeOut(look->done);
            p->setFont(font);
            p->setPen(look::Ink(pal,
                                look->done  ? look::kGray
                                : selected ? pal.color(QPalette::HighlightedText)
                                           : QColor(Qt::black),
                                background));
            p->drawText(r.adjusted(look::Px(2), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, look->text);
        }
    }
    p->restore();
}

}  // namespace datolino
