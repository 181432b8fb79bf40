/*
 * Prepares what a command needs before it reads a calendar: the user's settings, the loaded dates
 * and calendar list, the protected calendars unlocked with --unlock, and the selection from
 * --calendars. OpenSession must run before a command queries session.calendars, since unlocking
 * uses session.data.AdminList and session.settings.PasswordKey, both filled at its start.
 */
#include "cli/Session.h"

#include <istream>
#include <ostream>

#include "core/calendars/Password.h"
#include "core/holidays/Regions.h"
#include "core/text/Fields.h"
#include "core/appfile/LoadDates.h"

namespace datolino::cli {

Settings UserSettings() { return ReadSettings(PrepareSettingsPath()); }

int RegionOption(const Args& args, const Settings& settings) {
    const std::string* text = args.Last("--region");
    // ParseNumberArg is given the range 0 to kRegionCount - 1; without the option the Bundesland
    // of the settings is returned as it is.
    return text ? ParseNumberArg(*text, 0, kRegionCount - 1, "N") : settings.Bundesland;
}

void OpenSession(Session& session, const std::string& file, const Args& args, std::istream& in,
                 std::ostream& err) {
    session.settings = UserSettings();
    LoadDates(session.data, session.calendars, file, session.collator);

    for (const std::string& name : args.All("--unlock")) {
        std::string typed;
        // One stdin line per --unlock, taken in the order the options were given.
        std::getline(in, typed);
        // A trailing CR is dropped, so a line ended by CR LF yields the same password as one ended
        // by LF.
        if (!typed.empty() && typed.back() == '\r') typed.pop_back();
        // A calendar that is not protected needs no password; its line is read all the same.
        const bool right = !session.calendars.IsProtected(name) ||
                           session.calendars.TryUnlock(name, typed, session.data.AdminList,
                                                       session.settings.PasswordKey);
        // The typed text is wiped whether or not it was right.
        WipeSecret(typed);
        if (!right) err << "Falsches Passwort\n";
    }

    if (const std::string* list = args.Last("--calendars")) {
        CalendarState& cal = session.calendars;
        // Calendar 0 is unticked here and never looked at again: the loop starts at 1, so
        // --calendars cannot select it.
        cal.SetTicked(0, false);
        std::vector<std::string> wanted;
        SplitFields(',', *list, CountFields(',', *list), [&](std::string_view n) { wanted.emplace_back(n); });
        for (std::size_t i = 1; i < cal.Items().size(); ++i) {
            const std::string& name = cal.Items()[i].name;
            bool tick = false;
            for (const std::string& w : wanted) tick = tick || w == name;
            // A protected calendar stays unticked until it is unlocked, as the dialog leaves it.
            if (tick && cal.IsProtected(name) && !cal.IsUnlocked(name)) tick = false;
            cal.SetTicked(i, tick);
        }
        cal.ConfirmSelection();
    }
}

}  // namespace datolino::cli
