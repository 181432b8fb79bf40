#include <chrono>
#include <filesystem>
#include <ostream>

#include "cli/Commands.h"
#include "cli/Session.h"
#include "core/ics/IcsExport.h"
#include "core/records/SkippedRecords.h"

namespace datolino::cli {
namespace {

// DTSTAMP: when the file's entries were last revised, as far as we know that is the file's time;
// the same file then gives the same stream. The clock only when the file system has no time.
std::chrono::sys_seconds RevisionTime(const std::string& file) {
    std::error_code ec;
    const std::filesystem::file_time_type written = std::filesystem::last_write_time(file, ec);
    if (!ec) return std::chrono::floor<std::chrono::seconds>(std::chrono::file_clock::to_sys(written));
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

}  // namespace

int RunExportIcs(const std::vector<std::string>& argv, Io& io) {
    const Args args = ParseArgs(argv, {}, kCalendarOptions, 1);
    const std::string& file = args.positional[0];
    Session s;
    OpenSession(s, file, args, io.in, io.err);
    const IcsExportResult result = ExportIcs(io.out, s.data.DatesList, s.calendars, RevisionTime(file));
    for (const SkippedRecord& skipped : result.skipped) io.err << SkippedRecordLine(skipped) << '\n';
    // 3: the stream is complete but for the records named on stderr.
    return result.skipped.empty() ? 0 : 3;
}

}  // namespace datolino::cli
