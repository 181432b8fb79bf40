#pragma once
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <utility>

namespace datolino {

// Runs First here and Second on a thread of its own at the same time, and returns when both are
// done; without a thread to be had, Alone instead. What either half throws is thrown here once
// both have stopped, the first half's when both throw: a half that allocates may run out of
// memory, and that must reach the caller, not end the program. For two halves that wait on each
// other, whose Alone does the work of both on this thread.
template <typename First, typename Second, typename Alone>
void OnBothCoresOrAlone(First&& first, Second&& second, Alone&& alone) {
    std::exception_ptr secondFailed;
    std::thread other;
    try {
        other = std::thread([&second, &secondFailed] {
            try {
                second();
            } catch (...) {
                secondFailed = std::current_exception();
            }
        });
    } catch (const std::system_error&) {
        alone();
        return;
    }
    std::exception_ptr firstFailed;
    try {
        first();
    } catch (...) {
        firstFailed = std::current_exception();
    }
    other.join();
    if (firstFailed) std::rethrow_exception(firstFailed);
    if (secondFailed) std::rethrow_exception(secondFailed);
}

// The same for the passes over a whole file that split into two independent halves (the machines
// have two cores): without a thread, Second and then First here.
template <typename First, typename Second>
void OnBothCores(First&& first, Second&& second) {
    OnBothCoresOrAlone(first, second, [&] {
        second();
        first();
    });
}

// How many items a pass needs before it splits over both cores: Usual, the pass's own figure
// (below it one core is done before a second thread starts), unless tests lowered every pass's
// figure with SplitPassesFrom so that small files take the two-core paths.
std::size_t SplitFrom(std::size_t usual);

// For tests: from now on every pass of at least Items items splits in two; 0 restores the usual
// figures. Set it before the passes start, not while one runs.
void SplitPassesFrom(std::size_t items);

}  // namespace datolino
