/*
 * Opens a calendar on a server by syncing it into its cache folder, chosen by address and user,
 * and says where that folder is and whether it holds the server's state or an earlier sync's. A
 * cache counts as present once its state file has a "synced" time; an offline request uses it
 * alone, and a server that does not answer falls back to it.
 */
#include "net/NetCalendar.h"

#include <ctime>

#include "core/calendars/Password.h"
#include "net/CacheFolder.h"
#include "net/Sync.h"

namespace datolino::net {
namespace fs = std::filesystem;
namespace {

// The time of the last complete sync as the note line shows it: the clock time today, else with the day.
std::string SyncedAt(const StateFile& state) {
    // The value is seconds since the epoch as decimal text, written by a completed sync; without
    // it the returned text is empty.
    const std::string* synced = state.Get("synced");
    if (!synced) return {};
    const std::time_t when = static_cast<std::time_t>(std::atoll(synced->c_str()));
    const std::time_t now = std::time(nullptr);
    std::tm at{}, today{};
    localtime_r(&when, &at);
    localtime_r(&now, &today);
    char text[32];
    const bool sameDay = at.tm_year == today.tm_year && at.tm_yday == today.tm_yday;
    std::strftime(text, sizeof text, sameDay ? "%H:%M" : "%d.%m.%Y %H:%M", &at);
    return text;
}

}  // namespace

NetCalendarFolder SyncNetCalendar(NetCalendarRequest request, const fs::path& cacheRoot) {
    // The destructor wipes the password on every way out, including the offline return and each
    // rethrow.
    struct Wipe {
        std::string& secret;
        ~Wipe() { WipeSecret(secret); }
    } wipe{request.credentials.password};

    const Address address = ParseAddress(request.address);
    NetCalendarFolder result;
    result.folder = CacheFolderFor(cacheRoot, address, request.credentials.user);
    const StateFile cached = ReadStateFile(result.folder / kStateFileName);
    const bool haveCache = cached.Get("synced") != nullptr;

    if (request.offline) {
        if (!haveCache)
            throw NetError(NetFailure::Offline, "Von „" + address.host + "“ ist noch nichts zwischengespeichert; "
                                                    "ohne --offline wird der Server gefragt.");
        result.fromCache = true;
        result.note = "Offline – Stand von " + SyncedAt(cached);
        return result;
    }
    try {
        HttpSession http(address, request.credentials, request.options);
        SyncIntoFolder(http, address, result.folder, request.progress);
    } catch (const NetError& e) {
        if (!haveCache) {
            // Nothing of a first sync that failed is kept: the next one starts clean.
            std::error_code ignored;
            fs::remove_all(result.folder, ignored);
        }
        // A refused login, a certificate that does not verify and the like rethrow even with a
        // cache; only an unreachable server with a cache falls back.
        if (e.Kind() != NetFailure::Offline || !haveCache) throw;
        result.fromCache = true;
        result.reason = e.what();
        result.note = "Server nicht erreichbar – Stand von " + SyncedAt(ReadStateFile(result.folder / kStateFileName));
    }
    return result;
}

}  // namespace datolino::net
