#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "net/Address.h"

namespace datolino::net {

// $XDG_CACHE_HOME/Datolino, else ~/.cache/Datolino.
std::filesystem::path CacheRoot();

// The address's own folder under Root: its host and a hash of the address and the user, so that
// two accounts at one server keep apart.
std::filesystem::path CacheFolderFor(const std::filesystem::path& root, const Address& address, std::string_view user);

// A name from the server made safe as one file name in the cache: no '/', no NUL, no control
// characters, not "." or "..", not hidden, at most 120 bytes, ending in Suffix. Names changed on the
// way carry a hash of the original so that two of them stay apart.
std::string SafeFileName(std::string_view name, std::string_view suffix);

// Creates Folder (and its parents) readable by the user alone.
void MakePrivateFolder(const std::filesystem::path& folder);

// Bytes written to a temporary name beside Target (mode 0600), then renamed over it.
void WriteCacheFile(const std::filesystem::path& target, std::string_view bytes);
// A calendar read whole is written into a staging folder beside the account's cache folder, where
// no reader and no watcher sees it half done, one file after the other without a rename each
// (WriteStagedCacheFile, mode 0600), and then put in place of Target at once. A staging folder
// left by an interrupted sync is emptied first.
std::filesystem::path MakeStagingFolder(const std::filesystem::path& target);
void WriteStagedCacheFile(const std::filesystem::path& target, std::string_view bytes);
void PlaceStagingFolder(const std::filesystem::path& staging, const std::filesystem::path& target);

// Flushes everything written into Folder's file system before the sync state that refers to it.
void FlushFileSystem(const std::filesystem::path& folder);

// A small key/value file: one "key<TAB>value" a line, values escaped. Items keep their order.
struct StateFile {
    std::multimap<std::string, std::string> values;

    const std::string* Get(const std::string& key) const;
    void Set(const std::string& key, const std::string& value);
};
StateFile ReadStateFile(const std::filesystem::path& file);  // empty when there is none
void WriteStateFile(const std::filesystem::path& file, const StateFile& state);

// The hidden names the sync keeps beside the calendars; the folder reader passes them over.
inline constexpr const char* kStateFileName = ".datolino-sync";
inline constexpr const char* kLockFileName = ".datolino-lock";

}  // namespace datolino::net
