#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include "net/HttpSession.h"

namespace datolino::net {

// A calendar on a server, to be opened: where, as whom, how.
struct NetCalendarRequest {
    std::string address;
    Credentials credentials;
    NetOptions options;
    bool offline = false;  // the cache alone, the server is not asked
    // Told, on the syncing thread, how many of the resources to fetch are fetched (Total grows as
    // the calendars of an account are listed): a first read of a large account takes a while.
    std::function<void(std::size_t done, std::size_t total)> progress;
};

// The cache folder that now holds the address's calendars, for the folder reader to open.
struct NetCalendarFolder {
    std::filesystem::path folder;
    bool fromCache = false;  // the server did not answer: this is the state of an earlier sync
    std::string reason;      // why not, German
    std::string note;        // "Server nicht erreichbar – Stand von 14:05"
};

// Syncs the address into its folder under CacheRoot and says where that is. A server that does not
// answer leaves the cached state (FromCache); without one, and for a refused login, a certificate
// that does not verify or the like, throws NetError. The request's password is wiped.
NetCalendarFolder SyncNetCalendar(NetCalendarRequest request, const std::filesystem::path& cacheRoot);

}  // namespace datolino::net
