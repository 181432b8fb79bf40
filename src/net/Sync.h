#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include "net/Address.h"
#include "net/HttpSession.h"

namespace datolino::net {

struct SyncCounts {
    std::size_t calendars = 0;
    std::size_t written = 0;  // resources fetched and written
    std::size_t removed = 0;  // resources gone from the server and from the cache
};

// Brings Folder up to the server's state of Address: a CalDAV account's or collection's calendars
// one sub-folder each, or a subscription's calendar. Each resource is written under a temporary
// name and renamed; each calendar's sync state (ETags, sync token) after its resources, the
// address's own state last. Throws NetError; what was written before stays consistent. Progress,
// when set, hears how many of the resources found new or changed are written (from two threads).
using SyncProgress = std::function<void(std::size_t done, std::size_t total)>;
SyncCounts SyncIntoFolder(HttpSession& http, const Address& address, const std::filesystem::path& folder,
                          const SyncProgress& progress = {});

}  // namespace datolino::net
