#include "gui/planner/SessionPlanner.h"

#include "core/holidays/SchoolHolidayPeriods.h"
#include "core/text/Error.h"
#include "gui/look/QtText.h"
#include "gui/session/WindowSession.h"

namespace datolino {

SessionPlanner BuildSessionPlanner(const WindowSession& session, const YearList& list) {
    SessionPlanner shown;
    RegionSchoolHolidays holidays;
    try {
        holidays = LoadStateSchoolHolidays(ToPath(session.programDir()), list.year, session.region());
        if (!holidays.yearKnown) {
            shown.note = shown.noteDetails = Q(NoSchoolHolidaysText(list.year));
            shown.noteBrief = QStringLiteral("Ferien %1 fehlen").arg(Q(FourDigitYear(list.year)));
        }
    } catch (const DatolinoError& e) {
        // The planner is worth showing without its bands; the bar says why they are missing.
        shown.note = QStringLiteral("Schulferien nicht lesbar");
        shown.noteBrief = QStringLiteral("Ferien nicht lesbar");
        shown.noteDetails = QString::fromUtf8(e.what());
    }
    shown.planner = BuildPlanner(list, session.calendar(), session.region(), holidays);
    return shown;
}

}  // namespace datolino
