#pragma once
#include <string>
#include <vector>

namespace datolino::test {

// What a command of datolino-cli did, run in-process.
struct CliResult {
    int status;
    std::string out, err;
};

// Runs the command line Argv (without the program name) with Input as standard input.
CliResult RunCommand(const std::vector<std::string>& argv, const std::string& input = "");

// Text split into its "\n"-ended lines.
std::vector<std::string> Lines(const std::string& text);

}  // namespace datolino::test
