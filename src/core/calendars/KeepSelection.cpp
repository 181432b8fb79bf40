#include "core/calendars/KeepSelection.h"

#include "core/calendars/Password.h"

namespace datolino {

void CarryCalendarSelection(const CalendarState& before, const std::vector<std::string>& adminBefore,
                            CalendarState& after, const std::vector<std::string>& adminAfter, std::string_view key) {
    for (const std::string& name : before.UnlockedCalendars()) {
        if (!after.IsProtected(name)) continue;
        std::string was = GetCalendarPassword(adminBefore, name, key);
        std::string now = GetCalendarPassword(adminAfter, name, key);
        // The user proved to know the password that is still stored; a new one must be typed anew.
        if (PasswordsEqual(was, now)) after.TryUnlock(name, now, adminAfter, key);
        WipeSecret(was);
        WipeSecret(now);
    }
    if (before.ShowsAllCalendars()) return;

    after.SetTicked(0, false);
    for (std::size_t i = 1; i < after.Items().size(); ++i) {
        const std::string& name = after.Items()[i].name;
        bool ticked = false;
        for (std::size_t j = 1; j < before.Items().size() && !ticked; ++j)
            ticked = before.Items()[j].ticked && before.Items()[j].name == name;
        if (after.IsProtected(name) && !after.IsUnlocked(name)) ticked = false;
        after.SetTicked(i, ticked);
    }
    after.ConfirmSelection();
}

}  // namespace datolino
