#pragma once
#include <QMenu>
#include <functional>

namespace datolino::look {

// The context menu of the lists and the planner: one entry "Details..." with its underlined letter.
class DetailsMenu : public QMenu {
public:
    DetailsMenu(QWidget* parent, const QString& name, const QString& actionName, std::function<void()> open);
    // Opens at Global with its entry active, so that Return opens the details at once after the
    // Menu key or Umschalt+F10 as after a right click.
    void openAt(const QPoint& global);
};

}  // namespace datolino::look
