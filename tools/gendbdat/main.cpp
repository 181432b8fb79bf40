// gendbdat --records N --seed S OUT.dbdat: writes a realistic appointment file for benchmarks and
// tests, and names the protected calendar and its password on stderr.
#include <charconv>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "gendbdat/Generator.h"

namespace {

bool ParseCount(const std::string& text, std::uint64_t& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc{} && ptr == end;
}

int Usage() {
    std::cerr << "Aufruf: gendbdat --records N --seed S DATEI.dbdat\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::uint64_t records = 0, seed = 0;
    bool haveRecords = false, haveSeed = false;
    std::string out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if ((args[i] == "--records" || args[i] == "--seed") && i + 1 < args.size()) {
            const bool isRecords = args[i] == "--records";
            if (!ParseCount(args[++i], isRecords ? records : seed)) return Usage();
            (isRecords ? haveRecords : haveSeed) = true;
        } else if (out.empty() && !args[i].starts_with("--")) {
            out = args[i];
        } else {
            return Usage();
        }
    }
    if (!haveRecords || !haveSeed || out.empty()) return Usage();

    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    if (!file) {
        std::cerr << "gendbdat: „" << out << "“ kann nicht geschrieben werden.\n";
        return 1;
    }
    const datolino::gen::GeneratedCalendar calendar = datolino::gen::WriteDbdat(file, records, seed);
    file.close();
    if (!file) {
        std::cerr << "gendbdat: Fehler beim Schreiben von „" << out << "“.\n";
        return 1;
    }
    std::cerr << "Geschützter Kalender: " << calendar.name << ", Passwort: " << calendar.password << "\n";
    return 0;
}
