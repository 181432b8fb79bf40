#pragma once
#include <filesystem>

#include "core/calendars/CalendarState.h"
#include "core/appfile/AppointmentFile.h"

namespace datolino {

// Loads File: reads the appointment data, then rebuilds the calendars from its table. Throws
// DatolinoError (text names the file) when the file cannot be read, is empty, or its calendar
// table is broken. After any failure DatesList is empty, so no record of a half-read file (or of
// a calendar whose protection was not read) can be shown.
void LoadDates(AppointmentData& data, CalendarState& calendars, const std::filesystem::path& file,
               const GermanCollator& collator);

}  // namespace datolino
