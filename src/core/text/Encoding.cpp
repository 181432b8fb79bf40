#include "core/text/Encoding.h"

#include <unicode/ucnv.h>
#include <unicode/utypes.h>

#include <array>
#include <cstdint>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/machine/BothCores.h"
#include "core/text/Error.h"

namespace datolino {
namespace {

void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Quote(const std::string& text) { return "„" + text + "“"; }

// The name of a "{%encoding" directive as a message shows it. Its bytes come from the file and
// may be anything: the message must stay readable UTF-8 of a sensible length.
std::string ShownName(const std::string& name) {
    constexpr std::size_t kMaxShown = 40;
    std::string shown = FindInvalidUtf8(name) ? Windows1252ToUtf8(name) : name;
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    if (shown.size() > kMaxShown) {
        std::size_t cut = kMaxShown;
        // Not inside a character: step back over continuation bytes.
        while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
        shown.resize(cut);
        shown += "…";
    }
    return shown;
}

// UTF-16 code units to UTF-8, refusing unpaired surrogates instead of passing them on.
class Utf16Sink {
public:
    Utf16Sink(std::string& out, const std::string& file) : out_(out), file_(file) {}
    void Put(std::uint16_t unit, std::size_t unitIndex) {
        if (high_) {
            if (unit < 0xDC00 || unit > 0xDFFF) Fail(unitIndex);
            AppendUtf8(out_, 0x10000 + ((high_ - 0xD800u) << 10) + (unit - 0xDC00u));
            high_ = 0;
        } else if (unit >= 0xD800 && unit <= 0xDBFF) {
            high_ = unit;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            Fail(unitIndex);
        } else {
            AppendUtf8(out_, unit);
        }
    }
    void Finish(std::size_t unitIndex) {
        if (high_) Fail(unitIndex);
    }

private:
    [[noreturn]] void Fail(std::size_t unitIndex) const {
        throw DatolinoError("Die Datei " + Quote(file_) + " enthält an Zeichen " + std::to_string(unitIndex + 1) +
                            " ein unvollständiges UTF-16-Zeichen (ungepaartes Surrogat).");
    }
    std::string& out_;
    const std::string& file_;
    std::uint16_t high_ = 0;
};

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian, const std::string& file) {
    if (bytes.size() % 2 != 0)
        throw DatolinoError("Die Datei " + Quote(file) +
                            " ist als UTF-16 gekennzeichnet, hat aber eine ungerade Anzahl von Bytes "
                            "(abgeschnitten?).");
    std::string out;
    out.reserve(bytes.size() / 2 * 3 / 2);
    Utf16Sink sink(out, file);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t units = bytes.size() / 2;
    for (std::size_t i = 0; i < units; ++i) {
        const std::uint16_t u = bigEndian ? static_cast<std::uint16_t>(p[2 * i] << 8 | p[2 * i + 1])
                                          : static_cast<std::uint16_t>(p[2 * i + 1] << 8 | p[2 * i]);
        sink.Put(u, i);
    }
    sink.Finish(units);
    return out;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};

}  // namespace

std::optional<std::size_t> FindInvalidUtf8(std::string_view bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        // Plain ASCII runs are the common case: sixteen bytes at a time, then straight to the first
        // byte that is not ASCII.
#if defined(__SSE2__)
        while (i + 16 <= n) {
            const int high = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
            if (high != 0) {
                i += static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(high)));
                break;
            }
            i += 16;
        }
#endif
        if (i >= n) break;
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        // Two-byte characters (the umlauts and ß among them) are the usual ones that are not ASCII.
        if (c >= 0xC2 && c <= 0xDF) {
            if (i + 1 >= n || (s[i + 1] & 0xC0) != 0x80) return i;
            i += 2;
            continue;
        }
        std::size_t len;
        std::uint32_t min;
        std::uint32_t cp;
        if (c >= 0xE0 && c <= 0xEF) {
            len = 3, min = 0x800, cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4, min = 0x10000, cp = c & 0x07;
        } else {
            return i;
        }
        if (i + len > n) return i;
        for (std::size_t k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return i;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
        i += len;
    }
    return std::nullopt;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
    // 0x80..0x9F; 0 marks the undefined bytes, which keep their own value.
    static constexpr std::array<std::uint16_t, 32> kHigh = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (unsigned char c : bytes) {
        std::uint32_t cp = c;
        if (c >= 0x80 && c <= 0x9F && kHigh[c - 0x80] != 0) cp = kHigh[c - 0x80];
        AppendUtf8(out, cp);
    }
    return out;
}

namespace {

// Whether more characters of Bytes are well-formed UTF-8 beyond ASCII than there are broken bytes.
bool MostlyUtf8(std::string_view bytes) {
    std::size_t characters = 0, broken = 0;
    for (std::size_t p = 0; p < bytes.size();) {
        const std::optional<std::size_t> bad = FindInvalidUtf8(bytes.substr(p));
        const std::size_t end = bad ? p + *bad : bytes.size();
        for (std::size_t i = p; i < end; ++i) characters += static_cast<unsigned char>(bytes[i]) >= 0xC0;
        if (!bad) break;
        ++broken;
        p = end + 1;
    }
    return characters > broken;
}

}  // namespace

std::string RepairUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + 16);
    for (std::size_t p = 0; p < bytes.size();) {
        const std::optional<std::size_t> bad = FindInvalidUtf8(bytes.substr(p));
        const std::size_t end = bad ? p + *bad : bytes.size();
        out.append(bytes.substr(p, end - p));
        if (!bad) break;
        out += Windows1252ToUtf8(bytes.substr(end, 1));
        p = end + 1;
    }
    return out;
}

std::optional<std::string> EncodingDirective(std::string_view bytes) {
    constexpr std::string_view kPrefix = "{%encoding ";
    if (!StartsWithNoCase(bytes, kPrefix)) return std::nullopt;
    std::size_t i = kPrefix.size();
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t')) ++i;
    std::size_t end = i;
    while (end < bytes.size() && bytes[end] != ' ' && bytes[end] != '\t' && bytes[end] != '}' &&
           bytes[end] != '\r' && bytes[end] != '\n')
        ++end;
    return std::string(bytes.substr(i, end - i));
}

std::string ConvertToUtf8(std::string_view bytes, const std::string& name, const std::string& file) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, ConverterCloser> conv(ucnv_open(name.c_str(), &status));
    if (U_FAILURE(status) || name.empty())
        throw DatolinoError("Die Datei " + Quote(file) + " nennt die unbekannte Zeichenkodierung " +
                            Quote(ShownName(name)) + ".");
    status = U_ZERO_ERROR;
    ucnv_setToUCallBack(conv.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);

    std::string out;
    out.reserve(bytes.size());
    Utf16Sink sink(out, file);
    std::array<UChar, 16384> buffer;
    const char* source = bytes.data();
    const char* const sourceLimit = bytes.data() + bytes.size();
    std::size_t produced = 0;
    for (;;) {
        UChar* target = buffer.data();
        status = U_ZERO_ERROR;
        ucnv_toUnicode(conv.get(), &target, buffer.data() + buffer.size(), &source, sourceLimit, nullptr, true,
                       &status);
        for (UChar* u = buffer.data(); u != target; ++u) sink.Put(*u, produced++);
        if (status == U_BUFFER_OVERFLOW_ERROR) continue;
        if (U_FAILURE(status)) {
            const std::size_t at = static_cast<std::size_t>(source - bytes.data());
            throw DatolinoError("Die Datei " + Quote(file) + " enthält bei Byte " + std::to_string(at) +
                                " Zeichen, die in der Kodierung " + Quote(ShownName(name)) + " nicht gültig sind.");
        }
        break;
    }
    sink.Finish(produced);
    return out;
}

namespace {

// Below this one core checks faster than a thread starts.
constexpr std::size_t kCheckInTwoFrom = std::size_t{1} << 20;

// Whether all of Bytes is well-formed UTF-8; a large text is checked in two halves on both cores.
bool IsUtf8(std::string_view bytes) {
    if (bytes.size() < kCheckInTwoFrom) return !FindInvalidUtf8(bytes);
    // Cut between two characters: past the continuation bytes of the one the middle falls in.
    // (Text with more of them in a row is not UTF-8, and the second half then starts with one.)
    std::size_t cut = bytes.size() / 2;
    for (int k = 0; k < 3 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80; ++k) ++cut;
    bool firstValid = false;
    bool secondValid = false;
    OnBothCores([&] { firstValid = !FindInvalidUtf8(bytes.substr(0, cut)); },
                [&] { secondValid = !FindInvalidUtf8(bytes.substr(cut)); });
    return firstValid && secondValid;
}

// What a file's bytes need to become UTF-8: a conversion, or only a byte-order mark dropped.
struct Decoding {
    std::size_t dropFront = 0;
    std::optional<std::string> converted;
};

// WellFormed: whether all of View is UTF-8, when the caller knows; else found out here.
Decoding DecideEncoding(std::string_view view, const std::string& file, std::optional<bool> wellFormed,
                        Utf8ByKind utf8ByKind) {
    if (view.empty()) return {};
    if (view.starts_with("\xEF\xBB\xBF")) {
        // The mark itself is a well-formed character.
        if (wellFormed == true) return {3, std::nullopt};
        if (auto bad = FindInvalidUtf8(view.substr(3))) {
            if (utf8ByKind && utf8ByKind(view)) return {0, RepairUtf8(view.substr(3))};
            throw DatolinoError("Die Datei " + Quote(file) + " ist als UTF-8 gekennzeichnet, enthält aber bei Byte " +
                                std::to_string(*bad + 3) + " ein ungültiges Zeichen.");
        }
        return {3, std::nullopt};
    }
    if (view.starts_with("\xFF\xFE")) return {0, Utf16ToUtf8(view.substr(2), false, file)};
    if (view.starts_with("\xFE\xFF")) return {0, Utf16ToUtf8(view.substr(2), true, file)};
    if (auto name = EncodingDirective(view)) return {0, ConvertToUtf8(view, *name, file)};
    if (wellFormed ? *wellFormed : IsUtf8(view)) return {};
    if (utf8ByKind && utf8ByKind(view) && MostlyUtf8(view)) return {0, RepairUtf8(view)};
    return {0, Windows1252ToUtf8(view)};
}

}  // namespace

std::string DecodeToUtf8(std::string bytes, const std::string& file, Utf8ByKind utf8ByKind) {
    Decoding decoding = DecideEncoding(bytes, file, std::nullopt, utf8ByKind);
    if (decoding.converted) return std::move(*decoding.converted);
    bytes.erase(0, decoding.dropFront);
    return bytes;
}

namespace {

TextBuffer Decode(TextBuffer bytes, const std::string& file, std::optional<bool> wellFormed, Utf8ByKind utf8ByKind) {
    Decoding decoding = DecideEncoding(bytes.view(), file, wellFormed, utf8ByKind);
    if (decoding.converted) return TextBuffer(std::move(*decoding.converted));
    bytes.DropFront(decoding.dropFront);
    return bytes;
}

}  // namespace

TextBuffer DecodeToUtf8(TextBuffer bytes, const std::string& file, Utf8ByKind utf8ByKind) {
    return Decode(std::move(bytes), file, std::nullopt, utf8ByKind);
}

TextBuffer DecodeToUtf8(TextBuffer bytes, const std::string& file, bool wellFormed, Utf8ByKind utf8ByKind) {
    return Decode(std::move(bytes), file, wellFormed, utf8ByKind);
}

}  // namespace datolino
