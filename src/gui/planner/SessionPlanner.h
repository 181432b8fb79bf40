#pragma once
#include <QString>

#include "core/planner/Planner.h"

namespace datolino {

class WindowSession;

// The planner of a year list for the session's Bundesland, with what the view's bar says of its
// school holidays.
struct SessionPlanner {
    Planner planner;
    QString note;         // "keine Ferientermine für 2040", or that the school-holiday file cannot be read; "" else
    QString noteBrief;    // the note for a narrow bar: "Ferien 2040 fehlen"
    QString noteDetails;  // why, for the note's tooltip
};

// Reads the region's school holidays of List's year from the shipped German file and builds the
// planner; without a readable file the planner has no bands and the note says so. List must
// outlive the planner.
SessionPlanner BuildSessionPlanner(const WindowSession& session, const YearList& list);

}  // namespace datolino
