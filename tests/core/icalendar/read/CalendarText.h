#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace datolino {

// A VCALENDAR around Body, its lines joined by CR LF.
inline std::string Calendar(std::initializer_list<std::string_view> body) {
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//DE\r\n";
    for (const std::string_view line : body) {
        text += line;
        text += "\r\n";
    }
    return text + "END:VCALENDAR\r\n";
}

}  // namespace datolino
