#pragma once
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

namespace datolino {

// The longest content line iCalendar allows, in octets, not counting its CR LF.
inline constexpr std::size_t kIcsLineOctets = 75;

// A TEXT value: "\", ";" and "," escaped, every line break (CR LF, LF or a lone CR) written as
// "\n". Other control characters, which TEXT does not allow, become a blank.
std::string EscapeIcsText(std::string_view text);

// One content line as it goes out: cut into pieces of at most 75 octets, never inside a UTF-8
// sequence, each piece after the first led by one blank, every piece ended by CR LF.
std::string FoldIcsLine(std::string_view line);

// Writes content lines to a stream, folded.
class IcsWriter {
public:
    explicit IcsWriter(std::ostream& out) : out_(out) {}

    // "NAME;PARAM=X:value" exactly as given; the value must already be escaped.
    void Line(std::string_view line);
    void Line(std::string_view nameAndParams, std::string_view value);

    // A TEXT property, escaped; nothing is written for an empty text.
    void Text(std::string_view name, std::string_view text);

private:
    std::ostream& out_;
};

}  // namespace datolino
