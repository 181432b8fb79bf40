#pragma once
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "cli/Args.h"
#include "cli/Commands.h"
#include "core/opened/OpenedCalendar.h"
#include "core/settings/Settings.h"

namespace datolino::cli {

// One opened file with the calendar selection that the command's options ask for.
struct CommandCalendar {
    Settings settings;
    OpenedCalendar calendar;
};

// Opens File with the user's settings (the password key) and applies --unlock NAME (one
// password line each from In; "Falsches Passwort" on Err when wrong) and --calendars LIST.
CommandCalendar OpenCommandCalendar(const std::string& file, const Args& args, std::istream& in, std::ostream& err);

// The same for a file or a calendar address (https://, webcal://): an address is synced into its
// cache folder first (--user NAME: the password is the first line of In, before any --unlock
// line; --offline; --allow-http), and that folder is opened. A server that does not answer leaves
// the cache's state, says so on Err and marks Io as served from the cache (exit status 4).
CommandCalendar OpenCommandCalendar(const std::string& fileOrAddress, const Args& args, Io& io);

// The options every command with a calendar selection takes.
inline const std::vector<std::string> kCalendarOptions = {"--calendars", "--unlock", "--user"};
// ... and those that also mark holidays by region.
inline const std::vector<std::string> kCalendarAndRegionOptions = {"--calendars", "--unlock", "--user", "--region"};
// What every command that opens a file takes for an address in its place.
inline const std::vector<std::string> kAddressOptions = {"--user"};
inline const std::vector<std::string> kAddressFlags = {"--offline", "--allow-http"};
inline std::vector<std::string> WithAddressFlags(std::vector<std::string> flags) {
    flags.insert(flags.end(), kAddressFlags.begin(), kAddressFlags.end());
    return flags;
}

// The settings of the user's settings file (defaults when there is none).
Settings UserSettings();

// The folder of the running program, where the school-holiday files lie beside it (see FerienDir);
// empty when the system does not tell.
std::filesystem::path ProgramDir();

// The region of --region N (a usage error unless N is 0..15), else the settings' Bundesland.
int RegionOption(const Args& args, const Settings& settings);

}  // namespace datolino::cli
