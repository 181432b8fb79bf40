#include "gui/look/AnchorLayout.h"

#include <QWidget>
#include <QWidgetItem>

#include "gui/look/Fit.h"
#include "gui/look/Zoom.h"

namespace datolino::look {

AnchorLayout::AnchorLayout(QWidget* parent, QSize startSize) : QLayout(parent), startSize_(startSize) {
    setContentsMargins(0, 0, 0, 0);
}

AnchorLayout::~AnchorLayout() {
    for (const Entry& entry : entries_) delete entry.item;
}

void AnchorLayout::addWidget(QWidget* widget, QRect start, int anchors) {
    addChildWidget(widget);
    entries_.append({new QWidgetItem(widget), start, anchors});
    invalidate();
}

// Items come only through addWidget, which knows their place.
void AnchorLayout::addItem(QLayoutItem* item) { entries_.append({item, QRect(), Fixed}); }

QLayoutItem* AnchorLayout::itemAt(int index) const {
    return index >= 0 && index < entries_.size() ? entries_[index].item : nullptr;
}

QLayoutItem* AnchorLayout::takeAt(int index) {
    if (index < 0 || index >= entries_.size()) return nullptr;
    return entries_.takeAt(index).item;
}

int AnchorLayout::count() const { return static_cast<int>(entries_.size()); }

QSize AnchorLayout::sizeHint() const { return shownSize(); }

QSize AnchorLayout::minimumSize() const { return shownSize(); }

QSize AnchorLayout::shownSize() const {
    const QWidget* dialog = parentWidget();
    return dialog ? OnScreen(dialog, Px(startSize_)) : Px(startSize_);
}

void AnchorLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QSize start = Px(startSize_);
    const int dx = std::max(0, rect.width() - start.width());
    const int dy = std::max(0, rect.height() - start.height());
    // Smaller than the start size only on a screen too small for it: then the whole table is
    // squeezed in that direction, and every button stays inside the dialog.
    const qreal across = rect.width() < start.width() ? qreal(rect.width()) / start.width() : 1.0;
    const qreal down = rect.height() < start.height() ? qreal(rect.height()) / start.height() : 1.0;
    for (const Entry& entry : entries_) {
        const QRect scaled = Px(entry.start);
        const int left = qRound(scaled.left() * across), top = qRound(scaled.top() * down);
        QRect r = QRect(QPoint(left, top), QPoint(qRound((scaled.right() + 1) * across) - 1,
                                                  qRound((scaled.bottom() + 1) * down) - 1))
                      .translated(rect.topLeft());
        if (entry.anchors & FollowRight) r.translate(dx, 0);
        if (entry.anchors & FollowBottom) r.translate(0, dy);
        if (entry.anchors & GrowWidth) r.setWidth(r.width() + dx);
        if (entry.anchors & GrowHeight) r.setHeight(r.height() + dy);
        // Exactly the table's rectangle, even where the widget's own size hint would differ.
        if (QWidget* widget = entry.item->widget())
            widget->setGeometry(r);
        else
            entry.item->setGeometry(r);
    }
}

}  // namespace datolino::look
