// The year view of the main window on the 200k-record file, offscreen: opening it up to the first
// paint of the grid, beside the core's load and build of the same file, and one scroll step's paint;
// the planner's first paint after the same opening and one repaint of the whole planner, all in a
// window of the size a maximised one has on a 1280 x 1024 screen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <QTableView>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "BenchData.h"
#include "gui/look/Look.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/planner/PlannerView.h"
#include "core/opened/OpenedCalendar.h"
#include "core/yearlist/YearList.h"

namespace {

using namespace datolino;

QString File200k() { return QString::fromStdString(bench::BenchFile(200).string()); }

// What the window's open command asks of the core: load and the year list of the current year.
void BM_CoreLoadAndBuild(benchmark::State& state) {
    const auto file = bench::BenchFile(200);
    const auto collator = std::make_shared<const GermanCollator>();
    for (auto _ : state) {
        const OpenedCalendar calendar = OpenedCalendar::Open(file, "ZEMKO", collator);
        benchmark::DoNotOptimize(calendar.BuildYearList(2026));
    }
}
BENCHMARK(BM_CoreLoadAndBuild)->Unit(benchmark::kMillisecond);

// The client area of a window maximised on a 1280 x 1024 screen under a title bar.
const QSize kFullScreen(1280, 1000);

// A window without settings, of Size where one is given, shown.
std::unique_ptr<MainWindow> ShownWindow(QSize size = {}) {
    auto window = std::make_unique<MainWindow>(QStringLiteral("/nonexistent/Datolino.ini"));
    if (size.isValid()) window->resize(size);
    window->show();
    QApplication::processEvents();
    return window;
}

// Open command to the first paint of the year list or, after Ansicht → Jahresplaner, of the planner.
void MeasureOpenToFirstPaint(benchmark::State& state, QSize size, bool planner) {
    const QString file = File200k();
    const auto window = ShownWindow(size);
    QWidget* painted = planner ? window->findChild<PlannerView*>()->viewport()
                               : window->findChild<QTableView*>(QStringLiteral("yearList"))->viewport();
    // Where the time goes, in milliseconds per pass: the opening with the year list, the planner's
    // building, the first paint.
    using Clock = std::chrono::steady_clock;
    std::chrono::duration<double, std::milli> open{}, show{}, paint{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        window->openFile(file);
        const Clock::time_point opened = Clock::now();
        if (planner) window->showPlanner();
        const Clock::time_point shown = Clock::now();
        benchmark::DoNotOptimize(painted->grab());
        open += opened - start;
        show += shown - opened;
        paint += Clock::now() - shown;
    }
    const auto passes = static_cast<double>(state.iterations());
    state.counters["open_ms"] = open.count() / passes;
    state.counters["show_ms"] = show.count() / passes;
    state.counters["paint_ms"] = paint.count() / passes;
}

// Load, build, model reset, go to today, paint; at the start size.
void BM_OpenToFirstPaint(benchmark::State& state) { MeasureOpenToFirstPaint(state, {}, false); }
BENCHMARK(BM_OpenToFirstPaint)->Unit(benchmark::kMillisecond);

// One step down the year, painted: every row of the year once per pass.
void BM_ScrollStepPaint(benchmark::State& state) {
    const auto window = ShownWindow(QSize(240, 320));
    window->openFile(File200k());
    QApplication::processEvents();
    auto* grid = window->findChild<QTableView*>(QStringLiteral("yearList"));
    QScrollBar* bar = grid->verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        bar->setValue(step % (bar->maximum() + 1));
        benchmark::DoNotOptimize(grid->viewport()->grab());
        ++step;
    }
    state.counters["rows"] = bar->maximum() + 1;
}
BENCHMARK(BM_ScrollStepPaint)->Unit(benchmark::kMicrosecond)->Iterations(366);

// The year list's first paint in a full-screen window: what the planner's is measured against.
void BM_OpenToFirstPaintFullScreen(benchmark::State& state) { MeasureOpenToFirstPaint(state, kFullScreen, false); }
BENCHMARK(BM_OpenToFirstPaintFullScreen)->Unit(benchmark::kMillisecond);

// The same with the planner: load, year list, school holidays, the entries lasting several days,
// every cell laid out and painted. Its target: at most 1.5 times the year list's.
void BM_PlannerOpenToFirstPaint(benchmark::State& state) { MeasureOpenToFirstPaint(state, kFullScreen, true); }
BENCHMARK(BM_PlannerOpenToFirstPaint)->Unit(benchmark::kMillisecond);

// One repaint of the whole planner, as after the window was covered: every cell drawn from its
// kept layout. The target is under 16 ms, one frame.
void BM_PlannerRepaint(benchmark::State& state) {
    const auto window = ShownWindow(kFullScreen);
    window->openFile(File200k());
    window->showPlanner();
    QApplication::processEvents();
    auto* planner = window->findChild<PlannerView*>();
    for (auto _ : state) benchmark::DoNotOptimize(planner->viewport()->grab());
    state.counters["cells"] = 12 * 31;
    state.counters["scrollable"] = planner->verticalScrollBar()->maximum() + planner->horizontalScrollBar()->maximum();
}
BENCHMARK(BM_PlannerRepaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    QApplication::setFont(datolino::look::TextFont());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
