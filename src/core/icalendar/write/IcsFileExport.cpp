#include "core/icalendar/write/IcsFileExport.h"

#include <chrono>
#include <sstream>

#include "core/icalendar/write/IcsExport.h"

namespace datolino {
namespace {

// DTSTAMP: when the file's entries were last revised, as far as we know that is the file's time.
// The clock only when the file system has no time.
std::chrono::sys_seconds RevisionTime(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::file_time_type written = std::filesystem::last_write_time(file, ec);
    if (!ec) return std::chrono::floor<std::chrono::seconds>(std::chrono::file_clock::to_sys(written));
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

}  // namespace

IcsFileExport ExportIcsOfFile(const std::filesystem::path& file, const LineList& dates, const CalendarState& calendars) {
    std::ostringstream out;
    IcsFileExport result;
    result.skipped = ExportIcs(out, dates, calendars, RevisionTime(file)).skipped;
    result.bytes = std::move(out).str();
    return result;
}

}  // namespace datolino
