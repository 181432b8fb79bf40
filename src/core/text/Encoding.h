#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/text/TextBuffer.h"

namespace datolino {

// Offset of the first byte that is not part of well-formed UTF-8 (overlong forms, surrogates and
// code points above U+10FFFF count as ill-formed), or nothing when all of Bytes is UTF-8.
std::optional<std::size_t> FindInvalidUtf8(std::string_view bytes);

// Windows-1252 (the ANSI code page of German Windows) to UTF-8. The five bytes the code page
// leaves undefined become the C1 control characters of the same value, as Windows maps them,
// so no byte is lost.
std::string Windows1252ToUtf8(std::string_view bytes);

// UTF-8 kept where it is well-formed, each other byte read as Windows-1252: a UTF-8 file with a
// few broken bytes keeps its characters.
std::string RepairUtf8(std::string_view bytes);

// Whether a file's bytes are UTF-8 by the kind of file they are, whatever a few of them say: an
// iCalendar file is (RFC 5545 3.1.4); an appointment file is not, it is in the code page of the
// Windows program that wrote it.
using Utf8ByKind = bool (*)(std::string_view bytes);

// Converts Bytes from the encoding ICU knows by Name to UTF-8. Throws DatolinoError with a German
// message (naming File) for an unknown name or bytes that are not valid in that encoding.
std::string ConvertToUtf8(std::string_view bytes, const std::string& name, const std::string& file);

// Name given by a "{%encoding NAME}" directive at the start of Bytes (case ignored), if any.
std::optional<std::string> EncodingDirective(std::string_view bytes);

// Decides the encoding of a whole file's bytes and returns them as UTF-8 (the file's BOM dropped).
// Bytes that are not all UTF-8 and carry no mark are Windows-1252, but where Utf8ByKind says they
// are UTF-8 and more of their characters are well-formed UTF-8 than not: then only the broken
// bytes are (RepairUtf8), as they are after a UTF-8 byte-order mark.
std::string DecodeToUtf8(std::string bytes, const std::string& file, Utf8ByKind utf8ByKind = nullptr);
// The same for a whole file's buffer: UTF-8 stays where it is.
TextBuffer DecodeToUtf8(TextBuffer bytes, const std::string& file, Utf8ByKind utf8ByKind = nullptr);
// The same when the caller has already checked whether all of Bytes is well-formed UTF-8.
TextBuffer DecodeToUtf8(TextBuffer bytes, const std::string& file, bool wellFormed, Utf8ByKind utf8ByKind = nullptr);

}  // namespace datolino
