// The main window's calendar command.
#include <QLabel>

#include "gui/look/QtText.h"
#include "gui/mainwindow/TFMain.h"
#include "gui/calendars/TF_Kalender.h"

namespace datolino {

void TFMain::Button2Click() {
    // The password source is passed again before each exec, so the dialog sees the admin list and
    // key of the file loaded now.
    F_Kalender->SetPasswordSource(&data.AdminList, settings.PasswordKey);
    if (F_Kalender->exec() != QDialog::Accepted) return;
    // The selection is confirmed only on accept; Cancel leaves calendars unchanged.
    calendars.ConfirmSelection();
    pnKalender->setText(Q(calendars.Caption()));
    UpdateDates(ShownYear, Q(FormatDdMmYyyy(Today())), true);
}

}  // namespace datolino
