#include "gui/yearview/YearListDelegate.h"

#include <QApplication>
#include <QPainter>

#include "gui/look/Look.h"
#include "gui/look/QtText.h"
#include "gui/look/Zoom.h"
#include "gui/yearview/YearListModel.h"

namespace datolino {

void YearListDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const YearListModel*>(index.model());
    if (!model || index.column() == YearListModel::IdsColumn) return;
    const YearRowView view = model->rowView(index.row());
    const QRect r = option.rect;
    const QPalette& pal = option.palette;
    p->save();

    if (index.column() == YearListModel::LabelColumn) {
        p->fillRect(r, pal.color(QPalette::Button));
        p->setFont(look::GridFont());
        p->setPen(view.marked ? look::Ink(pal, look::kRed, pal.color(QPalette::Button)) : pal.color(QPalette::ButtonText));
        p->drawText(r.adjusted(look::Px(2), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, Q(view.label));
    } else {
        const bool selected = option.state & QStyle::State_Selected;
        QColor background = selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base);
        if (view.today) background = look::kYellow;  // drawn over the highlight, too
        p->fillRect(r, background);
        // Today's yellow stays on a dark palette too, with black on it as on a light one: a
        // merely readable gray looks faint in thin strokes.
        const QColor textColor =
            view.today && look::IsDark(pal)
                ? QColor(Qt::black)
                : look::Ink(pal, selected && !view.today ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text),
                            background);
        QFont font = look::GridFont();
        font.setFamily(QStringLiteral("Arial"));
        switch (view.kind) {
            case YearRowView::Entry::Single:
            case YearRowView::Entry::Several:
                p->setFont(font);
                p->setPen(textColor);
                p->drawText(r.adjusted(look::Px(1), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                            Q(view.text));
                break;
            case YearRowView::Entry::HolidayName:
                font.setPointSizeF(look::PxF(7));
                p->setFont(font);
                p->setPen(look::Ink(pal, look::kRed, background));
                p->drawText(r.adjusted(look::Px(2), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                            Q(view.text));
                break;
            case YearRowView::Entry::None: break;
        }
    }
    if (view.marked) {
        p->setPen(look::kGray);
        p->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    }
    // Vertical grid lines only.
    p->setPen(pal.color(QPalette::Mid));
    p->drawLine(r.right(), r.top(), r.right(), r.bottom());
    p->restore();
}

}  // namespace datolino
