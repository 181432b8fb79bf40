#pragma once
#include <filesystem>

namespace datolino::bench {

// The benchmark file of Thousands thousand records in the build tree's bench-data folder, as the
// bench-data target writes it; generated here with the same seed when it is not there yet.
std::filesystem::path BenchFile(int thousands);

}  // namespace datolino::bench
