#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/text/Encoding.h"
#include "core/text/TextBuffer.h"

namespace datolino {

// Files above this size are refused with a message instead of exhausting memory (1 GiB).
inline constexpr std::uintmax_t kMaxFileSize = std::uintmax_t{1} << 30;

// Reads the whole file and returns its text as UTF-8: a UTF-8 BOM is dropped, UTF-16 with BOM
// and a "{%encoding NAME}" directive are converted, valid UTF-8 stays, anything else is read as
// Windows-1252. Throws DatolinoError with a German message naming the file.
std::string ReadFileUtf8(const std::filesystem::path& file);

// The same into a buffer of its own, for a large file: read once, without a further copy when it
// is UTF-8 already. Utf8ByKind as for DecodeToUtf8.
TextBuffer ReadFileUtf8Buffer(const std::filesystem::path& file, Utf8ByKind utf8ByKind = nullptr);

// The bytes of a file as they are, with the same checks and messages as ReadFileUtf8.
TextBuffer ReadFileBuffer(const std::filesystem::path& file);
// The same as a string (a copy: for small files).
std::string ReadFileBytes(const std::filesystem::path& file);

}  // namespace datolino
