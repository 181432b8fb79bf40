#include "data/Collation.h"

#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include "data/Error.h"

namespace datolino {

std::u16string ToUtf16(std::string_view utf8) {
    std::u16string out(utf8.size(), u'\0');  // never more UTF-16 units than UTF-8 bytes
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, utf8.data(),
                         static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) return {};
    out.resize(static_cast<std::size_t>(length));
    return out;
}

std::string ToUtf8(std::u16string_view utf16) {
    std::string out(utf16.size() * 3, '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, utf16.data(),
                       static_cast<int32_t>(utf16.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) return {};
    out.resize(static_cast<std::size_t>(length));
    return out;
}

std::string FoldCase(std::string_view utf8) {
    bool ascii = true;
    for (unsigned char c : utf8) ascii = ascii && c < 0x80;
    if (ascii) {
        std::string out(utf8);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return out;
    }
    const std::u16string source = ToUtf16(utf8);
    std::u16string folded(source.size() * 3 + 1, u'\0');  // full folding grows a unit to at most 3
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = u_strFoldCase(folded.data(), static_cast<int32_t>(folded.size()), source.data(),
                                         static_cast<int32_t>(source.size()), U_FOLD_CASE_DEFAULT, &status);
    if (U_FAILURE(status)) return std::string(utf8);
    folded.resize(static_cast<std::size_t>(length));
    return ToUtf8(folded);
}

GermanCollator::GermanCollator() {
    UErrorCode status = U_ZERO_ERROR;
    collator_ = ucol_open("de", &status);
    if (U_FAILURE(status)) throw DatolinoError("Die deutsche Sortierung (ICU) ist nicht verfügbar.");
    ucol_setStrength(collator_, UCOL_SECONDARY);
}

GermanCollator::~GermanCollator() { ucol_close(collator_); }

std::string GermanCollator::SortKey(std::string_view utf8) const { return SortKey(ToUtf16(utf8)); }

std::string GermanCollator::SortKey(std::u16string_view utf16) const {
    std::string key(utf16.size() * 4 + 16, '\0');
    for (;;) {
        const int32_t needed =
            ucol_getSortKey(collator_, utf16.data(), static_cast<int32_t>(utf16.size()),
                            reinterpret_cast<uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
        if (needed <= static_cast<int32_t>(key.size())) {
            key.resize(needed > 0 ? static_cast<std::size_t>(needed - 1) : 0);  // drop the closing NUL
            return key;
        }
        key.resize(static_cast<std::size_t>(needed));
    }
}

}  // namespace datolino
