#include "gui/look/DropDown.h"

#include <QApplication>
#include <QComboBox>
#include <QProxyStyle>
#include <QStyledItemDelegate>

#include "gui/look/Zoom.h"
#include "gui/look/ZoomStyle.h"

namespace datolino::look {
namespace {

constexpr int kVisibleItems = 14;
constexpr int kItemHeight = 14;  // at 100 %

// The platform style opens a list as a menu of every item at menu height; the bars' lists open
// as lists that keep to their number of visible items. Their arrows follow the zoom as elsewhere.
class ListPopupStyle : public ZoomStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ComboBox_Popup) return 0;
        return ZoomStyle::styleHint(hint, option, widget, returnData);
    }
};

class FixedRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), Px(kItemHeight)};
    }
};

QStyle* SharedListPopupStyle() {
    static QStyle* style = [] {
        auto* proxy = new ListPopupStyle;  // over the application's style
        proxy->setParent(qApp);
        return proxy;
    }();
    return style;
}

}  // namespace

void SetUpDropDown(QComboBox* box) {
    box->setStyle(SharedListPopupStyle());
    box->setItemDelegate(new FixedRowDelegate(box));
    box->setMaxVisibleItems(kVisibleItems);
}

}  // namespace datolino::look
