/*
 * Lays out and writes the sync cache: where its root is, one folder per address and user, file
 * names made safe from server names, private folders and files, and a small escaped key/value
 * state file. Single files go to a random temporary name and are renamed over the target. A whole
 * calendar goes through MakeStagingFolder, then WriteStagedCacheFile for each file, then
 * PlaceStagingFolder, in that order. Write failures end in CacheFailure, which throws a German
 * DatolinoError naming the target; a file left partly written is unlinked before that.
 */
#include "net/CacheFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "core/files/SafeWrite.h"
#include "core/icalendar/write/IcsExport.h"

namespace datolino::net {
namespace fs = std::filesystem;
namespace {

// SafeFileName keeps 17 of these bytes free for a '-' and 16 hex digits of hash.
constexpr std::size_t kMaxNameBytes = 120;

// Writes the lowest digits * 4 bits of Value as lower-case hex padded with zeros, e.g. Hex(255, 4)
// gives 00ff.
std::string Hex(std::uint64_t value, int digits) {
    static const char* kDigits = "0123456789abcdef";
    std::string text(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = kDigits[value & 15];
    return text;
}

[[noreturn]] void CacheFailure(const fs::path& path, int error) {
    throw DatolinoError("Der Zwischenspeicher „" + path.string() + "“ kann nicht geschrieben werden: " +
                        GermanErrorReason(error, MissingPath::Folder) + ".");
}

// Tabs and line ends in a value would break the one-line "key<TAB>value" format; the backslash is
// doubled so Unescaped can tell it from an escape.
std::string Escaped(std::string_view value) {
    std::string out;
    for (char c : value) {
        if (c == '\\') out += "\\\\";
        else if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

// A lone backslash at the end is kept; any other escaped character stands for itself, so a doubled
// backslash gives one.
std::string Unescaped(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const char c = value[++i];
        out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return out;
}

}  // namespace

fs::path CacheRoot() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    // A relative XDG_CACHE_HOME is passed over, as the XDG base directory rules say.
    if (xdg && *xdg == '/') return fs::path(xdg) / "Datolino";
    const char* home = std::getenv("HOME");
    if (!home || !*home) throw DatolinoError("Der Zwischenspeicher hat keinen Ort: HOME ist nicht gesetzt.");
    return fs::path(home) / ".cache" / "Datolino";
}

fs::path CacheFolderFor(const fs::path& root, const Address& address, std::string_view user) {
    std::string key = address.url;
    key += '\n';
    key += user;
    // The host is cut to 60 bytes for a readable prefix; the 16-digit hash of url and user keeps
    // two accounts at one server apart.
    std::string host = SafeFileName(address.host, "");
    if (host.size() > 60) host.resize(60);
    return root / (host + "-" + Hex(Fnv1a64(key), 16));
}

std::string SafeFileName(std::string_view name, std::string_view suffix) {
    std::string safe;
    // Control bytes, DEL and both slashes become '_'; bytes from 0x80 up pass, so UTF-8 names stay
    // readable.
    for (unsigned char c : name) safe += (c < 0x20 || c == 0x7f || c == '/' || c == '\\') ? '_' : static_cast<char>(c);
    while (!safe.empty() && safe.front() == '.') safe.front() = '_';
    bool changed = safe != name;
    if (!suffix.empty() && !safe.ends_with(suffix)) {
        safe += suffix;
    }
    if (safe.size() > kMaxNameBytes) {
        // With suffix .ics this keeps 120 - 17 - 4 = 99 bytes; with the suffix and the 17-byte tag
        // added below the name is 120 bytes again.
        safe.resize(kMaxNameBytes - 17 - suffix.size());
        // Never leave half a UTF-8 character at the cut.
        while (!safe.empty() && (static_cast<unsigned char>(safe.back()) & 0xC0) == 0x80) safe.pop_back();
        // After the continuation bytes are gone, a lead byte left at the end has lost its whole
        // character and goes too.
        if (!safe.empty() && static_cast<unsigned char>(safe.back()) >= 0xC0) safe.pop_back();
        safe += suffix;
        changed = true;
    }
    if (safe.empty() || safe == suffix) {
        safe = "_" + std::string(suffix);
        changed = true;
    }
    if (changed) {
        // The hash is of the original name, so two names that became the same safe text still
        // differ; it is inserted before the suffix.
        const std::string tag = "-" + Hex(Fnv1a64(name), 16);
        safe.insert(safe.size() - suffix.size(), tag);
    }
    return safe;
}

void MakePrivateFolder(const fs::path& folder) {
    std::error_code error;
    if (fs::is_directory(folder, error)) {
        // A folder of the cache that some other tool widened is narrowed again.
        if (::chmod(folder.c_str(), 0700) != 0) CacheFailure(folder, errno);
        return;
    }
    // Missing parents (~/.cache on a new account) are made private too, as the XDG rules ask.
    if (folder.has_parent_path() && folder.parent_path() != folder && !fs::is_directory(folder.parent_path(), error))
        MakePrivateFolder(folder.parent_path());
    // EEXIST is accepted for a folder made by another process between the check and mkdir.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) CacheFailure(folder, errno);
}

namespace {

// Writes Bytes to the new file Path (mode 0600); on failure the file is removed and CacheFailure
// names Target.
void WriteNewFile(const fs::path& path, const fs::path& target, std::string_view bytes) {
    // O_EXCL and O_NOFOLLOW make the open fail instead of writing into an existing file or through
    // a symbolic link.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) CacheFailure(target, errno);
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        // A write interrupted by a signal is retried; a write of zero bytes counts as a failure.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = errno;
            ::close(fd);
            ::unlink(path.c_str());
            CacheFailure(target, error);
        }
        written += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(path.c_str());
        CacheFailure(target, error);
    }
}

}  // namespace

void WriteCacheFile(const fs::path& target, std::string_view bytes) {
    // Seeded once for each thread; the temporary name is hidden by its leading dot and lies in the
    // target's own folder, so rename stays on one file system.
    static thread_local std::mt19937_64 random{std::random_device{}()};
    const fs::path temporary = target.parent_path() / (".tmp-" + Hex(random(), 16));
    WriteNewFile(temporary, target, bytes);
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        CacheFailure(target, error);
    }
}

fs::path MakeStagingFolder(const fs::path& target) {
    const fs::path account = target.parent_path();
    // E.g. target root/acc/cal gets staging folder root/.acc-cal, beside the account folder rather
    // than inside it.
    const fs::path staging = account.parent_path() / ("." + account.filename().string() + "-" + target.filename().string());
    std::error_code error;
    // Leftovers of an interrupted sync are removed; errors are ignored, and MakePrivateFolder then
    // reports any real problem.
    fs::remove_all(staging, error);
    MakePrivateFolder(staging);
    return staging;
}

// No temporary name and rename here: the staging folder is not where readers look yet.
void WriteStagedCacheFile(const fs::path& target, std::string_view bytes) { WriteNewFile(target, target, bytes); }

void PlaceStagingFolder(const fs::path& staging, const fs::path& target) {
    std::error_code error;
    // The old target must go first, since rename cannot put a folder over a folder that is not
    // empty.
    fs::remove_all(target, error);
    if (::rename(staging.c_str(), target.c_str()) != 0) CacheFailure(target, errno);
}

void FlushFileSystem(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened is passed over quietly, and syncfs's result is not checked
    // either.
    if (fd < 0) return;
    (void)::syncfs(fd);
    ::close(fd);
}

const std::string* StateFile::Get(const std::string& key) const {
    const auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

// erase removes every value under Key, so afterwards Key holds exactly one value and Get returns
// it.
void StateFile::Set(const std::string& key, const std::string& value) {
    values.erase(key);
    values.emplace(key, value);
}

StateFile ReadStateFile(const fs::path& file) {
    StateFile state;
    // The e in the mode asks the C library for close-on-exec; a missing file gives an empty state.
    FILE* in = std::fopen(file.c_str(), "re");
    if (!in) return state;
    std::string line;
    for (int c; (c = std::fgetc(in)) != EOF;) {
        if (c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        // Only lines that end in a newline are read, and a line without a tab is skipped;
        // WriteStateFile ends every line with one.
        if (const auto tab = line.find('\t'); tab != std::string::npos)
            state.values.emplace(line.substr(0, tab), Unescaped(std::string_view(line).substr(tab + 1)));
        line.clear();
    }
    std::fclose(in);
    return state;
}

void WriteStateFile(const fs::path& file, const StateFile& state) {
    std::string text;
    // The multimap's order puts keys sorted, and values of one key in the order they were added.
    for (const auto& [key, value] : state.values) text += key + '\t' + Escaped(value) + '\n';
    WriteCacheFile(file, text);
}

}  // namespace datolino::net
