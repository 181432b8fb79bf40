#pragma once
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace datolino::cli {

// Wrong usage of a command: main prints the usage and exits with status 2.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const std::string& what) : std::runtime_error(what) {}
};

// The arguments of one command: positional ones in order, options by name ("--done").
struct Args {
    std::vector<std::string> positional;
    std::multimap<std::string, std::string> options;

    bool Has(const std::string& name) const { return options.count(name) != 0; }
    std::vector<std::string> All(const std::string& name) const;
    const std::string* Last(const std::string& name) const;
};

// Splits Argv. Flags take no value; ValueOptions take the next argument. Anything else starting
// with "--" is a usage error; "--" ends the options.
Args ParseArgs(const std::vector<std::string>& argv, const std::vector<std::string>& flags,
               const std::vector<std::string>& valueOptions, std::size_t positionalCount);

// Whether a command's arguments hold "--help" before the end of the options.
bool AsksForHelp(const std::vector<std::string>& argv);

// A whole number for YEAR or N arguments, within [Min, Max]; else a usage error naming What.
int ParseNumberArg(const std::string& text, int min, int max, const std::string& what);

}  // namespace datolino::cli
