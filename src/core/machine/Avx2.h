#pragma once

// The 64-byte passes over a whole file (UTF-8 check, line breaks) have a way for processors with
// AVX2 besides the plain x86-64 one the program is built for; the choice is made when they run.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define DATOLINO_HAS_AVX2_WAY 1
// Functions of the AVX2 way; AVX2 processors all have POPCNT and BMI1 too.
#define DATOLINO_AVX2 __attribute__((target("avx2,popcnt,bmi")))
#else
#define DATOLINO_HAS_AVX2_WAY 0
#endif

namespace datolino {

// Whether this processor can take the AVX2 way; not when the environment has DATOLINO_NO_AVX2=1
// (so that the tests check the plain way too).
bool HasAvx2();

}  // namespace datolino
