#pragma once
#include <QStringList>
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
    // The view's note, in full and in short, "" for none; Details goes into its tooltip. A bar
    // too narrow for both shows the note cut after a whole word, never inside one.
    void showNote(const QStringList& forms, const QString& details = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    void goToClicked();

private:
    QPushButton* goToButton_;
    QLabel* selectedDay_;
    QLabel* note_;
    QStringList noteForms_;

    void fitNote();
};

}  // namespace datolino
