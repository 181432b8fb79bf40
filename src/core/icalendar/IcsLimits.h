#pragma once
#include <cstdint>

namespace datolino {

// The largest INTERVAL that common calendar programs read: libical, under many of them, keeps it
// in 16 bits.
inline constexpr std::int64_t kMaxIcsInterval = 32767;

}  // namespace datolino
