#include "core/icalendar/write/IcsWriter.h"

namespace datolino {
namespace {

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string EscapeIcsText(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
            case '\\': out += "\\\\"; break;
            case ';': out += "\\;"; break;
            case ',': out += "\\,"; break;
            case '\n': out += "\\n"; break;
            case '\r':
                out += "\\n";
                if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
                break;
            case '\t': out += c; break;
            default:
                out += static_cast<unsigned char>(c) < 0x20 || c == '\x7F' ? ' ' : c;
                break;
        }
    }
    return out;
}

std::string FoldIcsLine(std::string_view line) {
    std::string out;
    out.reserve(line.size() + 3 * (line.size() / (kIcsLineOctets - 1) + 1));
    std::size_t pos = 0;
    bool first = true;
    for (;;) {
        // A continuation piece spends one of its octets on the leading blank.
        const std::size_t room = first ? kIcsLineOctets : kIcsLineOctets - 1;
        if (!first) out += ' ';
        if (line.size() - pos <= room) {
            out.append(line.substr(pos));
            out += "\r\n";
            return out;
        }
        std::size_t cut = pos + room;
        while (cut > pos && IsUtf8Continuation(line[cut])) --cut;
        // Only ill-formed text has a run of 74 continuation bytes; cut it anywhere rather than loop.
        if (cut == pos) cut = pos + room;
        out.append(line.substr(pos, cut - pos));
        out += "\r\n";
        pos = cut;
        first = false;
    }
}

void IcsWriter::Line(std::string_view line) { out_ << FoldIcsLine(line); }

void IcsWriter::Line(std::string_view nameAndParams, std::string_view value) {
    std::string line;
    line.reserve(nameAndParams.size() + 1 + value.size());
    line.append(nameAndParams);
    line += ':';
    line.append(value);
    Line(line);
}

void IcsWriter::Text(std::string_view name, std::string_view text) {
    if (!text.empty()) Line(name, EscapeIcsText(text));
}

}  // namespace datolino
