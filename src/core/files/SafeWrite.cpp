#include "core/files/SafeWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/text/Error.h"

namespace datolino {
namespace {

[[noreturn]] void Fail(const std::filesystem::path& target, const std::string& reason) {
    throw DatolinoError("„" + target.string() + "“ konnte nicht geschrieben werden: " + reason + ".");
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A replaced file keeps its permissions; a new one gets what the umask allows, not mkstemp's 0600.
mode_t ModeFor(const std::filesystem::path& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The rename is complete once the folder's entry is on the disk; a folder that cannot be synced
// (some network file systems) still holds the complete file.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

}  // namespace

bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    if (a.empty() || b.empty()) return false;
    struct stat sa {}, sb {};
    if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    std::error_code ea, eb;
    const auto ca = std::filesystem::weakly_canonical(a, ea);
    const auto cb = std::filesystem::weakly_canonical(b, eb);
    return !ea && !eb && ca == cb;
}

std::optional<std::string> RefusedTarget(const std::filesystem::path& target, const std::filesystem::path& opened) {
    if (opened.empty()) return std::nullopt;
    std::error_code ec;
    if (std::filesystem::is_directory(opened, ec)) {
        // Anything written into an opened folder would be taken for a calendar, or synced away.
        const auto folder = std::filesystem::weakly_canonical(opened, ec);
        const auto place = std::filesystem::weakly_canonical(target, ec);
        if (ec) return std::nullopt;
        const auto [end, rest] = std::mismatch(folder.begin(), folder.end(), place.begin(), place.end());
        if (end == folder.end())
            return "„" + target.string() + "“ liegt im geöffneten Kalenderordner; Datolino schreibt nichts hinein.";
        return std::nullopt;
    }
    if (IsSameFile(target, opened))
        return "„" + target.string() + "“ ist die geöffnete Kalenderdatei; Datolino überschreibt sie nicht.";
    return std::nullopt;
}

void WriteFileSafely(const std::filesystem::path& target, std::string_view bytes,
                     const std::filesystem::path& protectedFile) {
    if (const auto refusal = RefusedTarget(target, protectedFile)) throw DatolinoError(*refusal);
    std::error_code ec;
    if (std::filesystem::is_directory(target, ec)) Fail(target, GermanErrorReason(EISDIR, MissingPath::Folder));

    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    // In the target's folder, so that the rename stays on one file system and replaces at once.
    std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) Fail(target, GermanErrorReason(errno, MissingPath::Folder));

    int err = 0;
    if (::fchmod(fd, ModeFor(target)) != 0 || !WriteAll(fd, bytes) || ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && ::rename(temp.c_str(), target.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(temp.c_str());
        Fail(target, GermanErrorReason(err, MissingPath::Folder));
    }
    SyncFolder(folder);
}

}  // namespace datolino
