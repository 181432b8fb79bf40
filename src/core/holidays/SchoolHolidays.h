#pragma once
#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/LineList.h"

namespace datolino {

// Where the shipped school-holiday files come from, and their licence: the attribution it asks for.
inline constexpr std::string_view kFerienAttribution = "Schulferien: OpenHolidays API (openholidaysapi.org), ODbL 1.0";

// The countries of the school-holiday view, in the order of its country box.
inline constexpr std::array<std::string_view, 3> kFerienCountries = {"Deutschland", "Österreich", "Schweiz"};

// "FerienD.dat", "FerienA.dat" or "FerienCH.dat" for the three countries; "" for any other text.
std::string_view FerienFileName(std::string_view country);

// A table bigger than this is refused instead of exhausting memory; real files hold a few hundred cells.
inline constexpr std::size_t kMaxFerienCells = 1'000'000;

// One year of a school-holiday file, as the grid shows it.
struct FerienTable {
    // N: column 0 holds the regions, columns 1..N-1 the periods. At least 1.
    int columnCount = 0;
    // [row][column]; row 0 holds the captions, rows 1.. the regions; every row has N cells.
    std::vector<std::vector<std::string>> cells;
    // The cell texts before a blank one became "  -": what the grid measures to widen a column.
    // Same shape as Cells; row 0 is never measured.
    std::vector<std::vector<std::string>> measuredCells;

    std::size_t RowCount() const { return cells.size(); }
};

// A line's key, the text before its first "=": a region's name, "Jahr", "Info".
std::string_view FerienRowKey(std::string_view line);
// Cells 1..Count of a line, the text after its first "=" split at ";"; missing cells are empty.
std::vector<std::string_view> FerienRowCells(std::string_view line, int count);

// The region rows of Year's block: the lines after "Jahr=<Year>" up to "ENDE", without "Info" lines.
// Each row is "<region>=<cell>;<cell>;...". Nothing for a year the lines have no block for.
std::vector<std::string_view> FerienYearRows(const LineList& lines, std::string_view year);

// Builds the table of Year from the lines of a school-holiday file: line 1 gives the captions and the
// column count (the ";" of the whole line plus 1), the block from the line "Jahr=<Year>" to the line
// "ENDE" gives one row per line except "Info" lines; each cell shows what follows its first ":".
// A year without a block gives only the caption row. Throws DatolinoError for a text without lines.
FerienTable BuildFerienTable(const LineList& lines, std::string_view year);

// Reads File with ReadFileUtf8 and builds the table of Year. Throws DatolinoError (German, naming the
// file) when it cannot be read or holds no line.
FerienTable LoadFerienTable(const std::filesystem::path& file, std::string_view year);

// The years the year box offers for a file: the value of every line whose key is "Jahr", the first line
// included, in file order, repeats kept.
std::vector<std::string> FerienYears(const LineList& lines);

// FerienYears of a file read as bytes, without conversion. Throws DatolinoError when it cannot be read.
std::vector<std::string> ReadFerienYears(const std::filesystem::path& file);

// The folder the school-holiday files are read from: the first of ProgramDir, ProgramDir/../share/datolino
// (a relocated or unpacked installation) and DataDir that holds one of the three files, else ProgramDir.
std::filesystem::path FerienDir(const std::filesystem::path& programDir, const std::filesystem::path& dataDir);

// FerienDir with the data folder fixed at build time: the lookup of both programs.
std::filesystem::path FerienDir(const std::filesystem::path& programDir);

}  // namespace datolino
