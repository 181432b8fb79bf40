#include "core/records/TTermin.h"

#include <algorithm>

#include "core/text/Fields.h"
#include "core/text/StrictInt.h"

namespace datolino {

const std::array<TTerminMember, 52>& TTerminMembers() {
    using T = TTermin;
    static const std::array<TTerminMember, 52> kMembers = {{
        {"Feld1", 1, &T::Feld1},         {"Art", 2, &T::Art},
        {"Datum", 3, &T::Datum},         {"ZeitVon", 4, &T::ZeitVon},
        {"ZeitBis", 5, &T::ZeitBis},     {"Feld7", 7, &T::Feld7},
        {"Feld8", 8, &T::Feld8},         {"Feld9", 9, &T::Feld9},
        {"Feld13", 13, &T::Feld13},      {"Betreff", 10, &T::Betreff},
        {"Notiz", 11, &T::Notiz},        {"Kategorie", 12, &T::Kategorie},
        {"Erledigt", 15, &T::Erledigt},  {"Feld14", 14, &T::Feld14},
        {"Feld6", 6, &T::Feld6},         {"Wiederholung", 16, &T::Wiederholung},
        {"Intervall", 17, &T::Intervall}, {"EndetAm", 18, &T::EndetAm},
        {"Feld19", 19, &T::Feld19},      {"Feld20", 20, &T::Feld20},
        {"Feld21", 21, &T::Feld21},      {"Ort", 22, &T::Ort},
        {"Feld23", 23, &T::Feld23},      {"Ganztags", 24, &T::Ganztags},
        {"Feld25", 25, &T::Feld25},      {"Feld26", 26, &T::Feld26},
        {"Feld27", 27, &T::Feld27},      {"Feld28", 28, &T::Feld28},
        {"Feld29", 29, &T::Feld29},      {"Feld30", 30, &T::Feld30},
        {"Feld31", 31, &T::Feld31},      {"Feld32", 32, &T::Feld32},
        {"Feld33", 33, &T::Feld33},      {"Feld34", 34, &T::Feld34},
        {"Feld35", 35, &T::Feld35},      {"Kalender", 36, &T::Kalender},
        {"EndDatum", 37, &T::EndDatum},  {"Feld38", 38, &T::Feld38},
        {"Feld39", 39, &T::Feld39},      {"Feld40", 40, &T::Feld40},
        {"Feld41", 41, &T::Feld41},      {"Feld42", 42, &T::Feld42},
        {"Feld43", 43, &T::Feld43},      {"Feld44", 44, &T::Feld44},
        {"Feld45", 45, &T::Feld45},      {"Feld46", 46, &T::Feld46},
        {"Feld47", 47, &T::Feld47},      {"Feld48", 48, &T::Feld48},
        {"Feld49", 49, &T::Feld49},      {"Feld50", 50, &T::Feld50},
        {"Feld51", 51, &T::Feld51},      {"Feld52", 52, &T::Feld52},
    }};
    return kMembers;
}

namespace {

// The members again, ordered by line field: the order in which a parse fills them.
const std::array<const TTerminMember*, 53>& MembersByField() {
    static const std::array<const TTerminMember*, 53> kByField = [] {
        std::array<const TTerminMember*, 53> byField{};
        for (const TTerminMember& m : TTerminMembers()) byField[static_cast<std::size_t>(m.field)] = &m;
        return byField;
    }();
    return kByField;
}

}  // namespace

void ParseTermin(std::string_view line, TTermin& termin) {
    std::array<std::string_view, 53> fields{};
    int n = 0;
    SplitFields(kRecordSep, line, 52, [&](std::string_view f) { fields[static_cast<std::size_t>(++n)] = f; });

    const auto& byField = MembersByField();
    for (std::size_t field = 1; field <= 52; ++field) {
        const std::string_view text = fields[field];
        const auto& member = byField[field]->member;
        if (const auto* s = std::get_if<std::string TTermin::*>(&member)) {
            termin.*(*s) = std::string(text);
            continue;
        }
        const auto i = std::get<std::int32_t TTermin::*>(member);
        if (field == 27 && text.empty()) {
            termin.*i = 1;
            continue;
        }
        const auto value = StrToIntStrict(text);
        if (!value) return;
        termin.*i = *value;
    }
}

std::string MemberText(const TTermin& termin, const TTerminMember& member) {
    if (const auto* s = std::get_if<std::string TTermin::*>(&member.member)) return termin.*(*s);
    return std::to_string(termin.*std::get<std::int32_t TTermin::*>(member.member));
}

}  // namespace datolino
