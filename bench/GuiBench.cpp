// The year view of the main window on the 200k-record file, offscreen: opening it up to the first
// paint of the grid, beside the core's load and build of the same file, and one scroll step's paint;
// the planner's first paint after the same opening and one repaint of the whole planner, all in a
// window of the size a maximised one has on a 1280 x 1024 screen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <QTableView>
#include <cstdlib>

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

// Open command to the first painted grid: load, build, model reset, go to today, paint.
void BM_OpenToFirstPaint(benchmark::State& state) {
    const QString file = File200k();
    MainWindow window(QStringLiteral("/nonexistent/Datolino.ini"));
    window.show();
    QApplication::processEvents();
    auto* grid = window.findChild<QTableView*>(QStringLiteral("yearList"));
    for (auto _ : state) {
        window.openFile(file);
        benchmark::DoNotOptimize(grid->viewport()->grab());
    }
}
BENCHMARK(BM_OpenToFirstPaint)->Unit(benchmark::kMillisecond);

// One step down the year, painted: every row of the year once per pass.
void BM_ScrollStepPaint(benchmark::State& state) {
    MainWindow window(QStringLiteral("/nonexistent/Datolino.ini"));
    window.resize(240, 320);
    window.show();
    window.openFile(File200k());
    QApplication::processEvents();
    auto* grid = window.findChild<QTableView*>(QStringLiteral("yearList"));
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

// The client area of a window maximised on a 1280 x 1024 screen under a title bar.
constexpr int kFullWidth = 1280;
constexpr int kFullHeight = 1000;

// The year view's first paint at that size: what the planner's is measured against.
void BM_OpenToFirstPaintFullScreen(benchmark::State& state) {
    const QString file = File200k();
    MainWindow window(QStringLiteral("/nonexistent/Datolino.ini"));
    window.resize(kFullWidth, kFullHeight);
    window.show();
    QApplication::processEvents();
    auto* grid = window.findChild<QTableView*>(QStringLiteral("yearList"));
    for (auto _ : state) {
        window.openFile(file);
        benchmark::DoNotOptimize(grid->viewport()->grab());
    }
}
BENCHMARK(BM_OpenToFirstPaintFullScreen)->Unit(benchmark::kMillisecond);

// Open command, then Ansicht → Jahresplaner, to the planner's first paint: load, year list,
// school holidays, the entries lasting several days, every cell painted.
void BM_PlannerOpenToFirstPaint(benchmark::State& state) {
    const QString file = File200k();
    MainWindow window(QStringLiteral("/nonexistent/Datolino.ini"));
    window.resize(kFullWidth, kFullHeight);
    window.show();
    QApplication::processEvents();
    auto* planner = window.findChild<PlannerView*>();
    for (auto _ : state) {
        window.openFile(file);
        window.showPlanner();
        benchmark::DoNotOptimize(planner->viewport()->grab());
    }
}
BENCHMARK(BM_PlannerOpenToFirstPaint)->Unit(benchmark::kMillisecond);

// One repaint of the whole planner, as after a click or a key: every cell of the year laid out
// and drawn. The target is under 16 ms, one frame.
void BM_PlannerRepaint(benchmark::State& state) {
    MainWindow window(QStringLiteral("/nonexistent/Datolino.ini"));
    window.resize(kFullWidth, kFullHeight);
    window.show();
    window.openFile(File200k());
    window.showPlanner();
    QApplication::processEvents();
    auto* planner = window.findChild<PlannerView*>();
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
