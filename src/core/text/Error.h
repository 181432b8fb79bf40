#pragma once
#include <stdexcept>
#include <string>

namespace datolino {

// The one error type of the core. Its text is German and meant for the user as it stands.
class DatolinoError : public std::runtime_error {
public:
    explicit DatolinoError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace datolino
