#pragma once
#include <cstddef>

namespace datolino {

inline constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Advises the kernel to back the whole huge pages (2 MiB, aligned) within [Begin, Begin + Bytes)
// with huge pages when they are first touched: a handful of page faults instead of one per
// 4 KiB for a large block that is filled at once. A partly covered huge page at either end is
// left alone, as it would count 2 MiB of resident memory for the few bytes used. Advice only:
// without huge pages the memory works all the same.
void AdviseHugePages(void* begin, std::size_t bytes);

}  // namespace datolino
