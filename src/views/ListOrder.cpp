#include "views/ListOrder.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <tuple>

namespace datolino {
namespace {

// Collation keys compare as byte strings.
int CompareKeys(std::string_view a, std::string_view b) {
    const int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    if (c != 0) return c;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

}  // namespace

std::uint64_t RecordTextKey(std::uint32_t record) {
    // The decimal digits as base-11 places, digit d as d + 1, missing places as 0: a text that is
    // a prefix of another then sorts first, as it does byte by byte. 11^10 < 2^64.
    char digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char>(record % 10);
        record /= 10;
    } while (record != 0);
    std::uint64_t key = 0;
    for (int place = 0; place < 10; ++place) {
        const int i = count - 1 - place;
        key = key * 11 + (i >= 0 ? static_cast<std::uint64_t>(digits[i] + 1) : 0);
    }
    return key;
}

std::uint32_t TextRanks::Add(std::string_view text) {
    const auto [it, added] = ids_.try_emplace(text, static_cast<std::uint32_t>(texts_.size()));
    if (added) texts_.push_back(text);
    return it->second;
}

void TextRanks::Rank() {
    keys_.clear();
    keyBegin_.clear();
    keyBegin_.reserve(texts_.size() + 1);
    std::size_t textBytes = 0;
    for (std::string_view text : texts_) textBytes += text.size();
    keys_.reserve(textBytes * 2 + texts_.size() * 8);  // keys of German text run about 1.5 bytes a letter
    for (std::string_view text : texts_) {
        keyBegin_.push_back(keys_.size());
        keys_ += collator_.SortKey(text);
    }
    keyBegin_.push_back(keys_.size());

    std::vector<std::uint32_t> byKey(texts_.size());
    std::iota(byKey.begin(), byKey.end(), 0u);
    std::sort(byKey.begin(), byKey.end(),
              [this](std::uint32_t a, std::uint32_t b) { return CompareKeys(KeyOf(a), KeyOf(b)) < 0; });
    ranks_.assign(texts_.size(), 0);
    std::uint32_t rank = 0;
    for (std::size_t i = 0; i < byKey.size(); ++i) {
        if (i > 0 && CompareKeys(KeyOf(byKey[i - 1]), KeyOf(byKey[i])) != 0) ++rank;
        ranks_[byKey[i]] = rank;
    }
}

void ListOrder::Add(std::string_view text, std::uint32_t record) { entries_.push_back({ranks_.Add(text), record}); }

std::vector<std::uint32_t> ListOrder::Take() {
    ranks_.Rank();
    struct Sortable {
        std::uint32_t rank;
        std::uint64_t recordText;
        std::uint32_t record;
    };
    std::vector<Sortable> sortable;
    sortable.reserve(entries_.size());
    for (const Entry& e : entries_) sortable.push_back({ranks_.RankOf(e.text), RecordTextKey(e.record), e.record});
    std::sort(sortable.begin(), sortable.end(), [](const Sortable& a, const Sortable& b) {
        return std::tie(a.rank, a.recordText) < std::tie(b.rank, b.recordText);
    });
    std::vector<std::uint32_t> records;
    records.reserve(sortable.size());
    for (const Sortable& s : sortable) records.push_back(s.record);
    entries_.clear();
    return records;
}

void SearchOrder::Add(std::optional<DateValue> date, std::string_view subject, std::uint32_t record) {
    const std::uint32_t text = ranks_.Add(subject);
    if (date)
        dated_.push_back({*date, text, record, RecordTextKey(record)});
    else
        undated_.push_back({text, record, RecordTextKey(record)});
}

std::vector<std::uint32_t> SearchOrder::Take() {
    ranks_.Rank();
    std::sort(dated_.begin(), dated_.end(), [this](const Dated& a, const Dated& b) {
        return std::make_tuple(a.date, ranks_.RankOf(a.text), a.recordText) <
               std::make_tuple(b.date, ranks_.RankOf(b.text), b.recordText);
    });
    std::sort(undated_.begin(), undated_.end(), [this](const Undated& a, const Undated& b) {
        return std::make_pair(ranks_.RankOf(a.text), a.recordText) < std::make_pair(ranks_.RankOf(b.text), b.recordText);
    });

    // The whole-text key of a dated entry, made when a comparison first needs it.
    std::unordered_map<std::size_t, std::string> fullKeys;
    auto fullKey = [&](std::size_t i) -> std::string_view {
        const auto [it, added] = fullKeys.try_emplace(i);
        if (added) {
            std::string text = FormatYyyymmdd(dated_[i].date);
            text += ' ';
            text += ranks_.TextOf(dated_[i].text);
            it->second = collator_.SortKey(text);
        }
        return it->second;
    };
    // Dated entry I comes before the undated entry U.
    auto datedFirst = [&](std::size_t i, const Undated& u) {
        const int c = CompareKeys(fullKey(i), ranks_.KeyOf(u.text));
        return c != 0 ? c < 0 : dated_[i].recordText < u.recordText;
    };

    std::vector<std::uint32_t> records;
    records.reserve(dated_.size() + undated_.size());
    std::size_t written = 0;  // dated entries written so far
    for (const Undated& u : undated_) {
        // The undated entries are sorted, so each goes in at or after the one before: gallop from
        // there, then halve the last step. Most subjects start with a letter and follow every
        // date, so this costs a few dozen keys in all.
        std::size_t lo = written;         // entries in [written, lo) come first
        std::size_t hi = dated_.size();   // the entry at hi does not (or hi is the end)
        for (std::size_t step = 1; lo < hi; step *= 2) {
            const std::size_t probe = std::min(lo + step - 1, hi - 1);
            if (!datedFirst(probe, u)) {
                hi = probe;
                break;
            }
            lo = probe + 1;
        }
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (datedFirst(mid, u))
                lo = mid + 1;
            else
                hi = mid;
        }
        for (; written < lo; ++written) records.push_back(dated_[written].record);
        records.push_back(u.record);
    }
    for (; written < dated_.size(); ++written) records.push_back(dated_[written].record);
    dated_.clear();
    undated_.clear();
    return records;
}

}  // namespace datolino
