#include "core/lists/ViewFilter.h"

#include "core/text/Fields.h"
#include "core/text/StrictInt.h"

namespace datolino {

ViewFields ReadViewFields(std::string_view line) {
    ViewFields f;
    std::size_t start = 0;
    for (int n = 1;; ++n) {
        const std::size_t sep = line.find(kRecordSep, start);
        const std::string_view field = line.substr(start, (sep == std::string_view::npos ? line.size() : sep) - start);
        switch (n) {
            case 2: f.art = field; break;
            case 3: f.datum = field; break;
            case 10: f.betreff = field; break;
            case 12: f.kategorie = field; break;
            case 15: f.erledigt = field; break;
            case 36: f.kalender = field; return f;
            default: break;
        }
        if (sep == std::string_view::npos) return f;
        start = sep + 1;
    }
}

bool IsTaskKind(std::string_view art) { return StrToIntDef(art, 0) == 1; }

bool PassesViewFilters(const ViewFields& fields, const CalendarState& calendars, bool showDone,
                       std::string_view currentCategory) {
    if (!showDone && IsDoneFlag(fields.erledigt)) return false;
    if (!calendars.CanShowCalendar(fields.kalender)) return false;
    return currentCategory == kAllCategories || fields.kategorie == currentCategory;
}

}  // namespace datolino
