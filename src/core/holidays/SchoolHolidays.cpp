#include "core/holidays/SchoolHolidays.h"

#include <algorithm>
#include <cstdint>
#include <system_error>

#include "core/text/Error.h"
#include "core/text/Fields.h"
#include "core/text/TextFile.h"

namespace datolino {

namespace {

std::string_view Value(std::string_view line) { return GetField('=', line, 2); }

// Blank as the grid's trim sees it: every byte up to the space.
bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

}  // namespace

std::string_view FerienRowKey(std::string_view line) { return GetField('=', line, 1); }

std::vector<std::string_view> FerienRowCells(std::string_view line, int count) {
    std::vector<std::string_view> cells;
    cells.reserve(static_cast<std::size_t>(count));
    SplitFields(';', Value(line), count, [&](std::string_view f) { cells.push_back(f); });
    cells.resize(static_cast<std::size_t>(count));
    return cells;
}

std::string_view FerienFileName(std::string_view country) {
    if (country == "Deutschland") return "FerienD.dat";
    if (country == "Österreich") return "FerienA.dat";
    if (country == "Schweiz") return "FerienCH.dat";
    return {};
}

std::vector<std::string_view> FerienYearRows(const LineList& lines, std::string_view year) {
    std::vector<std::string_view> rows;
    bool inside = false;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (inside && line == "ENDE") break;
        const std::string_view key = FerienRowKey(line);
        // A second year line inside a block is a row like any other.
        if (inside && key != "Info") rows.push_back(line);
        if (key == "Jahr" && Value(line) == year) inside = true;
    }
    return rows;
}

FerienTable BuildFerienTable(const LineList& lines, std::string_view year) {
    if (lines.empty()) throw DatolinoError("Die Ferientabelle ist leer: Sie hat keine einzige Zeile.");

    const std::string_view first = lines[0];
    const int n = CountFields(';', first) + 1;
    const std::vector<std::string_view> yearRows = FerienYearRows(lines, year);

    const std::uint64_t cellCount = (static_cast<std::uint64_t>(yearRows.size()) + 1) * static_cast<std::uint64_t>(n);
    if (cellCount > kMaxFerienCells)
        throw DatolinoError("Die Ferientabelle ist mit " + std::to_string(yearRows.size()) + " Zeilen und " +
                            std::to_string(n) + " Spalten zu groß, um sie anzuzeigen.");

    FerienTable table;
    table.columnCount = n;
    table.cells.reserve(yearRows.size() + 1);
    table.measuredCells.reserve(yearRows.size() + 1);

    std::vector<std::string> captions;
    captions.reserve(static_cast<std::size_t>(n));
    captions.emplace_back("  Region / Zeit");
    for (std::string_view caption : FerienRowCells(first, n - 1)) captions.push_back("  " + std::string(caption));
    table.measuredCells.push_back(captions);
    table.cells.push_back(std::move(captions));

    for (std::string_view line : yearRows) {
        std::vector<std::string> shown, measured;
        shown.reserve(static_cast<std::size_t>(n));
        measured.reserve(static_cast<std::size_t>(n));
        const std::string region = "  " + std::string(FerienRowKey(line));
        shown.push_back(region);
        measured.push_back(region);
        for (std::string_view cell : FerienRowCells(line, n - 1)) {
            std::string text = "  " + std::string(GetField(':', cell, 2));
            shown.push_back(IsBlank(text) ? std::string("  -") : text);
            measured.push_back(std::move(text));
        }
        table.cells.push_back(std::move(shown));
        table.measuredCells.push_back(std::move(measured));
    }
    return table;
}

FerienTable LoadFerienTable(const std::filesystem::path& file, std::string_view year) {
    LineList lines;
    lines.Assign(ReadFileUtf8(file));
    if (lines.empty()) throw DatolinoError("Die Ferientabelle „" + file.string() + "“ ist leer.");
    return BuildFerienTable(lines, year);
}

std::vector<std::string> FerienYears(const LineList& lines) {
    std::vector<std::string> years;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (FerienRowKey(lines[i]) == "Jahr") years.emplace_back(Value(lines[i]));
    return years;
}

std::vector<std::string> ReadFerienYears(const std::filesystem::path& file) {
    LineList lines;
    lines.Assign(ReadFileBytes(file));
    return FerienYears(lines);
}

std::filesystem::path FerienDir(const std::filesystem::path& programDir, const std::filesystem::path& dataDir) {
    auto holdsFiles = [](const std::filesystem::path& dir) {
        if (dir.empty()) return false;
        for (std::string_view country : kFerienCountries) {
            std::error_code ec;
            if (std::filesystem::is_regular_file(dir / FerienFileName(country), ec)) return true;
        }
        return false;
    };
    if (holdsFiles(programDir)) return programDir;
    if (!programDir.empty()) {
        const std::filesystem::path shared = (programDir / ".." / "share" / "datolino").lexically_normal();
        if (holdsFiles(shared)) return shared;
    }
    if (holdsFiles(dataDir)) return dataDir;
    return programDir;
}

std::filesystem::path FerienDir(const std::filesystem::path& programDir) {
    return FerienDir(programDir, DATOLINO_DATA_DIR);
}

}  // namespace datolino
