#pragma once
#include <stdexcept>
#include <string>

namespace datolino {

// The one error type of the core. Its text is German and meant for the user as it stands.
class DatolinoError : public std::runtime_error {
public:
    explicit DatolinoError(const std::string& message) : std::runtime_error(message) {}
};

// What a message names when the system says it is missing (ENOENT): the file read, or the folder
// written into or listed.
enum class MissingPath { File, Folder };

// The German reason for a system error number, without a full stop ("Keine Berechtigung"): the
// one wording of every reader and writer.
std::string GermanErrorReason(int errorNumber, MissingPath missing);

}  // namespace datolino
