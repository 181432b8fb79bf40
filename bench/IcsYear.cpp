// ics_year FILE.ics|FOLDER YEAR: opens an iCalendar file or folder in a process of its own and
// lists one year of it, as the year view does, and prints how long opening and listing took and
// the peak resident memory (getrusage maxrss) against the size of the text read.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/icalendar/read/IcsCalendar.h"
#include "core/text/Error.h"

namespace {

long MaxRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "Aufruf: ics_year DATEI.ics|ORDNER JAHR\n");
        return 2;
    }
    using namespace datolino;
    const int year = std::atoi(argv[2]);
    const long before = MaxRssKiB();
    try {
        const auto start = std::chrono::steady_clock::now();
        const IcsCalendar calendar = IcsCalendar::Open(argv[1]);
        const double opened = MillisecondsSince(start);
        const auto listStart = std::chrono::steady_clock::now();
        const IcsOccurrences year_ = calendar.Occurrences(SerialOf(year, 1, 1), SerialOf(year, 12, 31));
        const double listed = MillisecondsSince(listStart);
        std::error_code error;
        const double fileKiB = std::filesystem::is_regular_file(argv[1], error)
                                   ? static_cast<double>(std::filesystem::file_size(argv[1])) / 1024.0
                                   : 0.0;
        const long after = MaxRssKiB();
        std::printf("records %zu, occurrences %zu, skipped %zu+%zu; open %.0f ms, year %.0f ms; file %.0f KiB, "
                    "maxrss %ld KiB (%.2f x file size)\n",
                    calendar.RecordCount(), year_.list.size(), calendar.Skipped().size(), year_.skipped.size(), opened,
                    listed, fileKiB, after, fileKiB > 0 ? static_cast<double>(after) / fileKiB : 0.0);
        (void)before;
    } catch (const DatolinoError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
