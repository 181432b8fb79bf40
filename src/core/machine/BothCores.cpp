#include "core/machine/BothCores.h"

#include <algorithm>
#include <atomic>

namespace datolino {
namespace {

std::atomic<std::size_t> splitFrom{0};  // 0: each pass's own figure

}  // namespace

std::size_t SplitFrom(std::size_t usual) {
    const std::size_t lowered = splitFrom.load(std::memory_order_relaxed);
    return lowered == 0 ? usual : std::min(usual, lowered);
}

void SplitPassesFrom(std::size_t items) { splitFrom.store(items, std::memory_order_relaxed); }

}  // namespace datolino
