#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace datolino {

// Writes Bytes as the whole content of Target: into a temporary file in Target's folder, flushed to
// the disk, then renamed over Target. Target is afterwards either as it was or complete, and no
// temporary file is left behind. Refuses a Target that is Protected (the opened appointment file,
// also under another name or through a link) and a Target that is a folder. Throws DatolinoError
// with a German message naming Target and the reason.
void WriteFileSafely(const std::filesystem::path& target, std::string_view bytes,
                     const std::filesystem::path& protectedFile = {});

// Why Target must not be written while Opened is open: it is the opened file (also under another
// name or through a link) or lies inside the opened folder. Nothing when it may be written.
std::optional<std::string> RefusedTarget(const std::filesystem::path& target, const std::filesystem::path& opened);

// Whether A and B name the same existing file: the same path once links are resolved, or the
// same inode.
bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace datolino
