#pragma once
// Shared by the fuzz targets: a check that aborts (so libFuzzer records the input), one collator
// for the whole run, and the controls that an input's first line carries.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/calendars/CalendarState.h"
#include "core/appfile/AppointmentFile.h"
#include "core/text/Collation.h"

#define FUZZ_CHECK(cond)                                                                      \
    do {                                                                                      \
        if (!(cond)) {                                                                        \
            std::fprintf(stderr, "FUZZ_CHECK failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
            std::abort();                                                                     \
        }                                                                                     \
    } while (0)

namespace datolino::fuzz {

// Opening ICU's German collation for every input would cost more than the code under test.
const GermanCollator& Collator();

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The text up to the first CR or LF: the header line of an appointment file, which the reader
// never interprets, so it is free to carry a target's controls.
std::string_view FirstLine(std::string_view text);

// Leading digits (at most four) of Line as a year in [1, 9999]; other values are folded into that
// range, and a line without leading digits gives a year from its bytes.
int YearOf(std::string_view line);

// Applies the calendar controls of Line to Calendars after a load:
//   "U"  unlocks every protected calendar with its right password (and tries a wrong one first),
//   "S"  switches to selection mode; the "0"/"1" after it untick/tick items 1, 2, ... in order.
void ApplyCalendarControls(std::string_view line, CalendarState& calendars,
                           const std::vector<std::string>& adminList);

// Loads Data as the open command would (bytes decoded, header walked, calendars rebuilt) into
// Text, Loaded and Calendars; false when the load refuses the input, which fuzz_load examines.
bool LoadInput(const std::uint8_t* data, std::size_t size, std::string& text, AppointmentData& loaded,
               CalendarState& calendars);

// True when Text is well-formed UTF-8: every text the core hands to the user must be.
bool IsUtf8(std::string_view text);

}  // namespace datolino::fuzz
