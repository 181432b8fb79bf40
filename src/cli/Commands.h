#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace datolino::cli {

// The streams a command reads and writes; tests pass string streams.
struct Io {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    bool servedFromCache = false;  // a calendar address's server did not answer: exit status 4
};

using CommandFn = int (*)(const std::vector<std::string>& argv, Io& io);

struct Command {
    const char* name;
    const char* usage;  // the arguments, as the usage text shows them; placeholders German
    CommandFn run;
    const char* summary;  // what it prints, for --help (and so the manual page and the README table)
};

const std::vector<Command>& AllCommands();

// Runs the command line (without the program name); returns the exit status.
int RunCli(const std::vector<std::string>& argv, Io& io);

int RunInfo(const std::vector<std::string>& argv, Io& io);
int RunRecord(const std::vector<std::string>& argv, Io& io);
int RunYear(const std::vector<std::string>& argv, Io& io);
int RunHolidays(const std::vector<std::string>& argv, Io& io);
int RunDay(const std::vector<std::string>& argv, Io& io);
int RunTasks(const std::vector<std::string>& argv, Io& io);
int RunSearch(const std::vector<std::string>& argv, Io& io);
int RunFerien(const std::vector<std::string>& argv, Io& io);
int RunExportIcs(const std::vector<std::string>& argv, Io& io);
int RunPlanner(const std::vector<std::string>& argv, Io& io);
int RunAgenda(const std::vector<std::string>& argv, Io& io);

}  // namespace datolino::cli
