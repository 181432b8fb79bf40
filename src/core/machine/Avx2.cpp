#include "core/machine/Avx2.h"

#include <cstdlib>
#include <cstring>

namespace datolino {

bool HasAvx2() {
#if DATOLINO_HAS_AVX2_WAY
    static const bool has = [] {
        const char* off = std::getenv("DATOLINO_NO_AVX2");
        if (off != nullptr && std::strcmp(off, "1") == 0) return false;
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi");
    }();
    return has;
#else
    return false;
#endif
}

}  // namespace datolino
