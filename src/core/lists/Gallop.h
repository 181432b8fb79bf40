#pragma once
#include <algorithm>
#include <cstddef>

namespace datolino {

// The first index in [Lo, Hi) for which Before is false, where Before holds on a leading part of
// the range and on nothing after it (Hi when it holds throughout). Gallops from Lo with steps
// that double, then halves the last step: an answer K places after Lo costs about 2 log K probes,
// so a caller that walks a sorted range in order pays little for each answer near the last.
template <typename Before>
std::size_t GallopPartition(std::size_t lo, std::size_t hi, Before&& before) {
    for (std::size_t step = 1; lo < hi; step *= 2) {
        const std::size_t probe = std::min(lo + step - 1, hi - 1);
        if (!before(probe)) {
            hi = probe;
            break;
        }
        lo = probe + 1;
    }
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (before(mid))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

}  // namespace datolino
