/*
 * Turns a command's argument list into an Args value. ParseArgs sorts each entry into positional
 * arguments or named options and checks it against the command's flags and value options. It
 * throws UsageError on an unknown option, a missing value or the wrong count of positional
 * arguments. All and Last then read the collected options, while AsksForHelp and ParseNumberArg
 * are separate checks on raw text.
 */
#include "cli/Args.h"

#include <algorithm>

#include "core/text/StrictInt.h"

namespace datolino::cli {

std::vector<std::string> Args::All(const std::string& name) const {
    std::vector<std::string> values;
    // equal_range on the multimap yields the repeats of Name in insertion order, which is the
    // order they stood on the command line.
    const auto [from, to] = options.equal_range(name);
    for (auto it = from; it != to; ++it) values.push_back(it->second);
    return values;
}

const std::string* Args::Last(const std::string& name) const {
    const auto [from, to] = options.equal_range(name);
    if (from == to) return nullptr;
    // The last entry of the range is the one given latest, so "--days 3 --days 7" yields "7". The
    // pointer points into the map and lives as long as the Args.
    return &std::prev(to)->second;
}

Args ParseArgs(const std::vector<std::string>& argv, const std::vector<std::string>& flags,
               const std::vector<std::string>& valueOptions, std::size_t positionalCount) {
    Args args;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < argv.size(); ++i) {
        const std::string& a = argv[i];
        // Everything after the first "--" becomes positional, even a second "--" or "--help".
        if (!optionsEnded && a == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && a.size() > 2 && a.starts_with("--")) {
            if (std::find(flags.begin(), flags.end(), a) != flags.end()) {
                args.options.emplace(a, "");
            } else if (std::find(valueOptions.begin(), valueOptions.end(), a) != valueOptions.end()) {
                if (i + 1 >= argv.size()) throw UsageError("Der Option " + a + " fehlt ihr Wert.");
                // The value is taken by advancing i, so it is never read as an option even when it
                // starts with "--".
                args.options.emplace(a, argv[++i]);
            } else {
                throw UsageError("Unbekannte Option " + a + ".");
            }
        } else {
            args.positional.push_back(a);
        }
    }
    // The count is checked only after every argument is sorted, so an unknown option is reported
    // before a wrong count.
    if (args.positional.size() != positionalCount)
        throw UsageError("Falsche Anzahl von Argumenten.");
    return args;
}

bool AsksForHelp(const std::vector<std::string>& argv) {
    const auto end = std::find(argv.begin(), argv.end(), "--");
    // Only the part before a "--" counts, so in "x -- --help" the "--help" is a positional
    // argument, not a help request.
    return std::find(argv.begin(), end, "--help") != end;
}

int ParseNumberArg(const std::string& text, int min, int max, const std::string& what) {
    const auto value = StrToIntStrict(text);
    if (!value || *value < min || *value > max)
        throw UsageError(what + " muss eine ganze Zahl von " + std::to_string(min) + " bis " + std::to_string(max) +
                         " sein, nicht „" + text + "“.");
    return *value;
}

}  // namespace datolino::cli
