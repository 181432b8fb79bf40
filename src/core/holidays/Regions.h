#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace datolino {

// The German states in the order of the "Bundesland" setting: 0 Baden-Württemberg … 15 Thüringen.
struct Region {
    std::string_view code;  // ISO 3166-2 without "DE-"
    std::string_view name;
};

inline constexpr std::array<Region, 16> kRegions = {{
    {"BW", "Baden-Württemberg"},
    {"BY", "Bayern"},
    {"BE", "Berlin"},
    {"BB", "Brandenburg"},
    {"HB", "Bremen"},
    {"HH", "Hamburg"},
    {"HE", "Hessen"},
    {"MV", "Mecklenburg-Vorpommern"},
    {"NI", "Niedersachsen"},
    {"NW", "Nordrhein-Westfalen"},
    {"RP", "Rheinland-Pfalz"},
    {"SL", "Saarland"},
    {"SN", "Sachsen"},
    {"ST", "Sachsen-Anhalt"},
    {"SH", "Schleswig-Holstein"},
    {"TH", "Thüringen"},
}};

inline constexpr int kRegionCount = static_cast<int>(kRegions.size());
inline constexpr int kDefaultRegion = 9;  // Nordrhein-Westfalen

inline constexpr bool IsRegionNumber(int region) { return region >= 0 && region < kRegionCount; }

// A set of regions, bit N for region N.
using RegionSet = std::uint16_t;
inline constexpr RegionSet kNoRegion = 0;
inline constexpr RegionSet kAllRegions = 0xFFFF;

inline constexpr bool RegionSetHas(RegionSet set, int region) {
    return IsRegionNumber(region) && ((set >> region) & 1u) != 0;
}

}  // namespace datolino
