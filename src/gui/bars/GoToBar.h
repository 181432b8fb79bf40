#pragma once
#include <optional>

#include "core/dates/Date.h"
#include "gui/look/ViewBar.h"

class QLabel;
class QPushButton;

namespace datolino {

// The bar of the year view and the planner: "Gehe zu...", the selected day, and what the view has
// to say about the shown year ("keine Ferientermine für 2040").
class GoToBar : public ViewBar {
    Q_OBJECT
public:
    explicit GoToBar(QWidget* parent);

    // The day both views have selected; nothing leaves the last one.
    void showDay(std::optional<Day> day);
    // The view's note, "" for none; Details goes into its tooltip.
    void showNote(const QString& note, const QString& details = {});

Q_SIGNALS:
    void goToClicked();

private:
    QPushButton* goToButton_;
    QLabel* selectedDay_;
    QLabel* note_;
};

}  // namespace datolino
