#include "gui/look/ZoomStyle.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>
#include <cmath>

#include "gui/look/Zoom.h"

namespace datolino::look {
namespace {

qreal Factor() { return Zoom::instance().percent() / 100.0; }

// Runs Use with a copy of Option as large as at 100 %, at the origin.
template <class Use>
void AtHundredPercent(const QStyleOptionComplex* option, Use use) {
    const QSize size = (QSizeF(option->rect.size()) / Factor()).toSize();
    auto shrunk = [&](auto copy) {
        copy.rect = QRect(QPoint(0, 0), size);
        use(static_cast<const QStyleOptionComplex*>(&copy));
    };
    if (const auto* box = qstyleoption_cast<const QStyleOptionComboBox*>(option))
        shrunk(*box);
    else if (const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option))
        shrunk(*spin);
    else if (const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option))
        shrunk(*slider);
    else
        use(nullptr);
}

QStyle* FreshApplicationStyle() {
    QStyle* current = QApplication::style();
    if (auto* proxy = qobject_cast<QProxyStyle*>(current)) current = proxy->baseStyle();
    QStyle* fresh = current ? QStyleFactory::create(current->name()) : nullptr;
    return fresh ? fresh : QStyleFactory::create(QStringLiteral("Fusion"));
}

}  // namespace

ZoomStyle::ZoomStyle() : QProxyStyle(FreshApplicationStyle()) {}

bool ZoomStyle::scales(ComplexControl control) const {
    return !drawingScaled_ && Zoom::instance().percent() != 100 &&
           (control == CC_ComboBox || control == CC_SpinBox || control == CC_ScrollBar);
}

int ZoomStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    const int base = QProxyStyle::pixelMetric(metric, option, widget);
    if (drawingScaled_ || Zoom::instance().percent() == 100) return base;
    switch (metric) {
        case PM_ScrollBarExtent:
        case PM_ScrollBarSliderMin:
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
        case PM_ButtonIconSize:
        case PM_SmallIconSize:
        case PM_ListViewIconSize:
        case PM_MenuButtonIndicator:
            return Px(base);
        default: return base;
    }
}

QRect ZoomStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                                const QWidget* widget) const {
    if (!option || !scales(control)) return QProxyStyle::subControlRect(control, option, sub, widget);
    QRect rect;
    AtHundredPercent(option, [&](const QStyleOptionComplex* shrunk) {
        if (!shrunk) {
            rect = QProxyStyle::subControlRect(control, option, sub, widget);
            return;
        }
        drawingScaled_ = true;
        const QRect small = QProxyStyle::subControlRect(control, shrunk, sub, widget);
        drawingScaled_ = false;
        const qreal f = Factor();
        const QPoint topLeft(static_cast<int>(std::lround(small.left() * f)), static_cast<int>(std::lround(small.top() * f)));
        const QPoint bottomRight(static_cast<int>(std::lround((small.right() + 1) * f)) - 1,
                                 static_cast<int>(std::lround((small.bottom() + 1) * f)) - 1);
        rect = QRect(topLeft, bottomRight).translated(option->rect.topLeft());
    });
    return rect;
}

void ZoomStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                   const QWidget* widget) const {
    if (!option || !painter || !scales(control)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    AtHundredPercent(option, [&](const QStyleOptionComplex* shrunk) {
        if (!shrunk) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        painter->save();
        painter->translate(option->rect.topLeft());
        painter->scale(Factor(), Factor());
        drawingScaled_ = true;
        QProxyStyle::drawComplexControl(control, shrunk, painter, widget);
        drawingScaled_ = false;
        painter->restore();
    });
}

void InstallZoomStyle() {
    if (dynamic_cast<ZoomStyle*>(QApplication::style())) return;
    QApplication::setStyle(new ZoomStyle);
    static bool connected = false;
    if (connected) return;
    connected = true;
    QObject::connect(&Zoom::instance(), &Zoom::changed, qApp, [] {
        // Scroll areas lay out their bars, boxes measure their arrows anew.
        for (QWidget* widget : QApplication::allWidgets()) {
            QEvent change(QEvent::StyleChange);
            QApplication::sendEvent(widget, &change);
        }
    });
}

}  // namespace datolino::look
