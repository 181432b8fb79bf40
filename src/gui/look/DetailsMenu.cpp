#include "gui/look/DetailsMenu.h"

#include <QTimer>

namespace datolino::look {

DetailsMenu::DetailsMenu(QWidget* parent, const QString& name, const QString& actionName, std::function<void()> open)
    : QMenu(parent) {
    setObjectName(name);
    QAction* details = addAction(QStringLiteral("&Details..."), this, std::move(open));
    details->setObjectName(actionName);
}

void DetailsMenu::openAt(const QPoint& global) {
    // The menu clears its active entry while it opens; it is set once the menu is up.
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && !actions().isEmpty()) setActiveAction(actions().constFirst());
    });
    exec(global);
}

}  // namespace datolino::look
