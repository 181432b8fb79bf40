#pragma once
#include <QDialog>
#include <string>
#include <vector>

#include "core/calendars/CalendarState.h"

class QLabel;
class QListWidget;
class QListWidgetItem;

namespace datolino {

// "Kalender zeigen": one tick per calendar of the open file, item 0 "Alle Kalender". The ticks are
// the core's calendar state; the dialog shows them and passes every click on.
class TF_Kalender : public QDialog {
    Q_OBJECT
public:
    TF_Kalender(CalendarState& state, PasswordPrompt& prompt, QWidget* parent);

    // Where the stored passwords and their key come from at the moment of a click.
    void SetPasswordSource(const std::vector<std::string>* adminList, std::string key);

    QListWidget* cleCalendars;
    QLabel* hiddenHint;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void FillFromState();
    void cleCalendarsClickCheck(QListWidgetItem* item);

    CalendarState& state_;
    PasswordPrompt& prompt_;
    const std::vector<std::string>* adminList_ = nullptr;
    std::string key_;
    bool filling_ = false;
};

}  // namespace datolino
