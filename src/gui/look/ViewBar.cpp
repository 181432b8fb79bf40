#include "gui/look/ViewBar.h"

#include <QHBoxLayout>
#include <QPainter>

#include "gui/look/Look.h"
#include "gui/look/Zoom.h"

namespace datolino {

ViewBar::ViewBar(const QString& name, bool topLine, bool bottomLine, QWidget* parent)
    : QWidget(parent), topLine_(topLine), bottomLine_(bottomLine), row_(new QHBoxLayout(this)) {
    setObjectName(name);
    row_->setSpacing(0);
    look::OnZoom(this, [this] {
        setFixedHeight(look::Px(23));
        setFont(look::TextFont());
        row_->setContentsMargins(0, topLine_ ? look::Px(1) : 0, 0, bottomLine_ ? look::Px(1) : 0);
    });
}

void ViewBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), look::BarBackground(palette()));
    const int line = look::Px(1);
    if (topLine_) p.fillRect(0, 0, width(), line, Qt::black);
    if (bottomLine_) p.fillRect(0, height() - line, width(), line, Qt::black);
}

}  // namespace datolino
