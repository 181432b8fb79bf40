#pragma once
#include <system_error>
#include <thread>

namespace datolino {

// Runs First here and Second on a thread of its own at the same time, and returns when both are
// done; without a thread to be had, one after the other. Neither may throw. For the passes over a
// whole file that split into two independent halves (the machines have two cores).
template <typename First, typename Second>
void OnBothCores(First&& first, Second&& second) {
    std::thread other;
    try {
        other = std::thread([&second] { second(); });
    } catch (const std::system_error&) {
        second();
    }
    first();
    if (other.joinable()) other.join();
}

}  // namespace datolino
