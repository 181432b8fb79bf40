#pragma once
#include <QString>

class QWidget;

namespace datolino {

class WindowSession;
struct YearList;

// "Datei" → "Exportieren (iCalendar)...": asks for the target in a save dialog and writes what
// `datolino-cli export-ics` writes for the calendars shown and unlocked; records left out for a
// bad date are named in one message afterwards. Throws DatolinoError when it cannot write.
void ExportIcsFromDialog(QWidget* parent, WindowSession& session);

// "Datei" → "Jahresübersicht als PDF...": asks for the target and writes the shown year List.
void ExportYearPdfFromDialog(QWidget* parent, WindowSession& session, const YearList& list);

// "Datei" → "Jahresplaner als PDF...": asks for the target and the paper (A4 or A3, landscape) and
// writes the planner of the shown year List.
void ExportPlannerPdfFromDialog(QWidget* parent, WindowSession& session, const YearList& list);

}  // namespace datolino
