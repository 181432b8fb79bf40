#include "cli/CommandCalendar.h"

#include <istream>
#include <ostream>
#include <system_error>

#include "core/calendars/Password.h"
#include "core/holidays/Regions.h"
#include "core/text/Fields.h"

namespace datolino::cli {

std::filesystem::path ProgramDir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

Settings UserSettings() { return ReadSettings(PrepareSettingsPath()); }

int RegionOption(const Args& args, const Settings& settings) {
    const std::string* text = args.Last("--region");
    return text ? ParseNumberArg(*text, 0, kRegionCount - 1, "N") : settings.Bundesland;
}

CommandCalendar OpenCommandCalendar(const std::string& file, const Args& args, std::istream& in, std::ostream& err) {
    Settings settings = UserSettings();
    CommandCalendar session{settings, OpenedCalendar::Open(file, settings.PasswordKey)};

    for (const std::string& name : args.All("--unlock")) {
        std::string typed;
        std::getline(in, typed);
        if (!typed.empty() && typed.back() == '\r') typed.pop_back();
        // A calendar that is not protected needs no password; its line is read all the same.
        const bool right = session.calendar.Unlock(name, typed);
        WipeSecret(typed);
        if (!right) err << "Falsches Passwort\n";
    }

    if (const std::string* list = args.Last("--calendars")) {
        std::vector<std::string> wanted;
        SplitFields(',', *list, CountFields(',', *list), [&](std::string_view n) { wanted.emplace_back(n); });
        session.calendar.SelectByName(wanted);
    }
    return session;
}

}  // namespace datolino::cli
