#pragma once
#include "core/holidays/Regions.h"

namespace datolino {

// Day codes of the public holidays that are a day off only in some regions, at least in some years.
enum RegionalHolidayCode : int {
    kAllerheiligen = 4,
    kFronleichnam = 15,
    kHeiligeDreiKoenige = 16,
    kMariaeHimmelfahrt = 17,
    kReformationstag = 18,
    kBussUndBettag = 19,
    kFrauentag = 20,
    kWeltkindertag = 21,
    kTagDerBefreiung = 22,
};

// The regions in which the public holiday with day code Code is a day off in Year, as the law
// has it since 1991; before 1991 the older fixed lists hold. Every region for a holiday of the
// whole country, none for a named day, for no code, or for a regional holiday in a year that
// does not keep it anywhere.
RegionSet DayOffRegions(int code, int year);

}  // namespace datolino
