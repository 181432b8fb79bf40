#pragma once

namespace datolino {

class PlannerView;

// The wall planner is painted, so assistive tools (Orca over AT-SPI) learn its cells from here: a
// table of 31 rows (the days of the month) and 12 columns (the months), each cell named by what it
// shows in words. Installed once, before the first planner is shown.
void InstallPlannerAccessibility();

// Moves the assistive tools' focus to Planner's selected cell.
void NotifyPlannerSelection(PlannerView* planner);

}  // namespace datolino
