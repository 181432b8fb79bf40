#include "cli/CommandCalendar.h"

#include <cstdlib>
#include <istream>
#include <ostream>
#include <system_error>

#include "core/calendars/Password.h"
#include "core/holidays/Regions.h"
#include "core/text/Fields.h"
#include "core/text/StrictInt.h"
#include "net/Address.h"
#include "net/CacheFolder.h"
#include "net/NetCalendar.h"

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

CommandCalendar OpenCommandCalendar(const std::string& fileOrAddress, const Args& args, Io& io) {
    if (!net::LooksLikeAddress(fileOrAddress)) {
        for (const char* option : {"--user", "--offline", "--allow-http"})
            if (args.Has(option)) throw UsageError(std::string(option) + " gilt nur für eine Kalenderadresse.");
        return OpenCommandCalendar(fileOrAddress, args, io.in, io.err);
    }
    net::NetCalendarRequest request;
    request.address = fileOrAddress;
    request.offline = args.Has("--offline");
    request.options.allowHttp = args.Has("--allow-http");
    // Tests and slow links set how long a silent server is waited for.
    if (const char* seconds = std::getenv("DATOLINO_NET_TIMEOUT")) {
        if (const auto value = StrToIntStrict(seconds); value && *value > 0) {
            request.options.connectSeconds = *value;
            request.options.stallSeconds = *value;
        }
    }
    if (const std::string* user = args.Last("--user")) {
        request.credentials.user = *user;
        std::getline(io.in, request.credentials.password);
        if (!request.credentials.password.empty() && request.credentials.password.back() == '\r')
            request.credentials.password.pop_back();
    }
    const net::NetCalendarFolder opened = net::SyncNetCalendar(std::move(request), net::CacheRoot());
    if (opened.fromCache && !args.Has("--offline")) {
        if (!opened.reason.empty()) io.err << opened.reason << '\n';
        io.err << opened.note << '\n';
        io.servedFromCache = true;
    }
    return OpenCommandCalendar(opened.folder.string(), args, io.in, io.err);
}

}  // namespace datolino::cli
