// The planner of 2026 for the 200k-record file, in its parts: the occurrences of the entries lasting
// several days, and the whole planner from the year list (school holidays given).
#include <benchmark/benchmark.h>

#include "BenchData.h"
#include "core/opened/OpenedCalendar.h"
#include "core/planner/Planner.h"

namespace {

using namespace datolino;

const OpenedCalendar& Calendar() {
    static const OpenedCalendar calendar = OpenedCalendar::Open(bench::BenchFile(200), "ZEMKO");
    return calendar;
}

void BM_SpanningOccurrences200k(benchmark::State& state) {
    const OpenedCalendar& calendar = Calendar();
    std::size_t count = 0;
    for (auto _ : state) {
        const auto occurrences = calendar.SpanningOccurrences(Day(2026, 1, 1), Day(2026, 12, 31));
        count = occurrences.size();
        benchmark::DoNotOptimize(occurrences.data());
    }
    state.counters["occurrences"] = static_cast<double>(count);
}
BENCHMARK(BM_SpanningOccurrences200k)->Unit(benchmark::kMillisecond);

void BM_BuildPlanner200k(benchmark::State& state) {
    const OpenedCalendar& calendar = Calendar();
    const YearList list = calendar.BuildYearList(2026);
    RegionSchoolHolidays holidays;
    holidays.ranges = {{"Sommer", Day(2026, 7, 20), Day(2026, 9, 1)}};
    std::size_t bars = 0;
    int lanes = 0;
    for (auto _ : state) {
        const Planner planner = BuildPlanner(list, calendar, 9, holidays);
        bars = 0;
        for (const PlannerDay& day : planner.Days()) bars += day.bars.size() + static_cast<std::size_t>(day.hiddenBars);
        lanes = planner.LaneCount();
    }
    state.counters["bars"] = static_cast<double>(bars);
    state.counters["lanes"] = lanes;
}
BENCHMARK(BM_BuildPlanner200k)->Unit(benchmark::kMillisecond);

void BM_BuildYearList200k(benchmark::State& state) {
    const OpenedCalendar& calendar = Calendar();
    for (auto _ : state) benchmark::DoNotOptimize(calendar.BuildYearList(2026));
}
BENCHMARK(BM_BuildYearList200k)->Unit(benchmark::kMillisecond);

}  // namespace
