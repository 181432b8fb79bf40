// The fast path of the list orders: texts of Latin-1 characters get a key made without ICU that
// must order them exactly as ICU's sort key does. The input is texts separated by LF; every pair of
// them is compared both ways, and against Compare.
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "core/text/Collation.h"

using namespace datolino;

namespace {

int Sign(int v) { return (v > 0) - (v < 0); }
int Sign(const std::string& a, const std::string& b) { return Sign(a.compare(b)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::AsText(data, size);
    std::vector<std::string_view> texts;
    for (std::size_t start = 0; start <= input.size() && texts.size() < 32;) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        texts.push_back(input.substr(start, end - start));
        start = end + 1;
    }
    const GermanCollator& collator = fuzz::Collator();
    std::vector<std::string> keys, latin;
    std::vector<bool> hasLatin;
    for (std::string_view t : texts) {
        keys.push_back(collator.SortKey(t));
        const auto key = collator.LatinKey(t);
        hasLatin.push_back(key.has_value());
        latin.push_back(key.value_or(""));
        std::string appended = "x";
        FUZZ_CHECK(collator.AppendLatinKey(t, appended) == key.has_value());
        FUZZ_CHECK(appended == (key ? "x" + *key : "x"));
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        for (std::size_t j = 0; j < texts.size(); ++j) {
            const int icu = Sign(keys[i], keys[j]);
            FUZZ_CHECK(Sign(collator.Compare(texts[i], texts[j])) == icu);
            if (hasLatin[i] && hasLatin[j]) FUZZ_CHECK(Sign(latin[i], latin[j]) == icu);
        }
    }
    return 0;
}
