#include "core/holidays/RegionalHolidays.h"

#include <initializer_list>

namespace datolino {
namespace {

constexpr RegionSet Regions(std::initializer_list<int> numbers) {
    RegionSet set = kNoRegion;
    for (int n : numbers) set = static_cast<RegionSet>(set | (1u << n));
    return set;
}

// From FirstYear to LastYear the holiday is a day off in Regions.
struct Era {
    int code;
    int firstYear;
    int lastYear;
    RegionSet regions;
};

constexpr int kEver = 1;
constexpr int kForever = 9999;
// The states as they are since German unity; the years before keep the lists the program always had.
constexpr int kFirstLawYear = 1991;

// Regions: 0 BW, 1 BY, 2 BE, 3 BB, 4 HB, 5 HH, 6 HE, 7 MV, 8 NI, 9 NW, 10 RP, 11 SL, 12 SN, 13 ST, 14 SH, 15 TH.
constexpr Era kEras[] = {
    {kHeiligeDreiKoenige, kEver, kForever, Regions({0, 1, 13})},
    {kMariaeHimmelfahrt, kEver, kForever, Regions({1, 11})},
    // Since 1991: Sachsen has no Allerheiligen, Thüringen keeps Fronleichnam only in some
    // municipalities, not as a state.
    {kAllerheiligen, kEver, kFirstLawYear - 1, Regions({0, 1, 9, 10, 11, 12})},
    {kAllerheiligen, kFirstLawYear, kForever, Regions({0, 1, 9, 10, 11})},
    {kFronleichnam, kEver, kFirstLawYear - 1, Regions({0, 1, 6, 9, 10, 11, 15})},
    {kFronleichnam, kFirstLawYear, kForever, Regions({0, 1, 6, 9, 10, 11})},
    // The 500th anniversary of the Reformation was a day off everywhere; four northern states
    // kept the day from the year after.
    {kReformationstag, kEver, 2016, Regions({3, 7, 12, 13, 15})},
    {kReformationstag, 2017, 2017, kAllRegions},
    {kReformationstag, 2018, kForever, Regions({3, 4, 5, 7, 8, 12, 13, 14, 15})},
    // Abolished in 1995 everywhere but in Sachsen, to pay for the care insurance.
    {kBussUndBettag, kEver, kFirstLawYear - 1, Regions({12})},
    {kBussUndBettag, kFirstLawYear, 1994, kAllRegions},
    {kBussUndBettag, 1995, kForever, Regions({12})},
    {kFrauentag, 2019, 2022, Regions({2})},
    {kFrauentag, 2023, kForever, Regions({2, 7})},
    {kWeltkindertag, 2019, kForever, Regions({15})},
    // The 75th and 80th anniversaries of the end of the war in Europe.
    {kTagDerBefreiung, 2020, 2020, Regions({2})},
    {kTagDerBefreiung, 2025, 2025, Regions({2})},
};

bool IsRegionalCode(int code) {
    for (const Era& era : kEras)
        if (era.code == code) return true;
    return false;
}

}  // namespace

RegionSet DayOffRegions(int code, int year) {
    if (code <= 0 || code > kTagDerBefreiung) return kNoRegion;
    if (!IsRegionalCode(code)) return kAllRegions;
    for (const Era& era : kEras)
        if (era.code == code && year >= era.firstYear && year <= era.lastYear) return era.regions;
    return kNoRegion;
}

}  // namespace datolino
