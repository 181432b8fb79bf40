#pragma once
#include <QByteArray>
#include <QString>
#include <filesystem>

#include "core/opened/OpenedCalendar.h"
#include "core/planner/Planner.h"

namespace datolino {

// What the planner prints: the shown year's planner with the texts of its legend.
struct PlannerPdfContent {
    const Planner& planner;
    const OpenedCalendar& calendar;
    QString regionName;       // the Bundesland whose days off and school holidays are shown
    QString calendarCaption;  // "[Alle Kalender]" or the ticked calendars
    QString fileName;         // the opened file's name, without its folder
    QString note;             // what the view's bar says of the year ("keine Ferientermine für 2040"), or ""
};

// The paper of the planner: always landscape.
enum class PlannerPaper { A4, A3 };

// The planner on one landscape page, drawn as the window draws it, with a legend of the colours,
// the state, the school holidays' source and licence, the file and the calendars.
QByteArray RenderPlannerPdf(const PlannerPdfContent& content, PlannerPaper paper);

// Renders and writes the PDF to Target the safe way (never over OpenedFile); throws DatolinoError.
void SavePlannerPdf(const PlannerPdfContent& content, PlannerPaper paper, const std::filesystem::path& target,
                    const std::filesystem::path& openedFile);

}  // namespace datolino
