#include "support/CliRun.h"

#include <sstream>

#include "cli/Commands.h"

namespace datolino::test {

CliResult RunCommand(const std::vector<std::string>& argv, const std::string& input) {
    std::istringstream in(input);
    std::ostringstream out, err;
    cli::Io io{in, out, err};
    const int status = cli::RunCli(argv, io);
    return {status, out.str(), err.str()};
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

}  // namespace datolino::test
