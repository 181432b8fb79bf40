#include "cli/Output.h"

namespace datolino::cli {

std::string Clean(std::string_view value) {
    std::string out(value);
    for (char& c : out)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return out;
}

void WriteRow(std::ostream& out, std::initializer_list<std::string_view> fields) {
    bool first = true;
    for (std::string_view f : fields) {
        if (!first) out << '\t';
        out << Clean(f);
        first = false;
    }
    out << '\n';
}

}  // namespace datolino::cli
