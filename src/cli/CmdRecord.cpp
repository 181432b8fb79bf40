#include <ostream>

#include "cli/Commands.h"
#include "cli/Output.h"
#include "cli/Session.h"
#include "core/text/Error.h"
#include "core/records/TTermin.h"

namespace datolino::cli {

int RunRecord(const std::vector<std::string>& argv, Io& io) {
    const Args args = ParseArgs(argv, {}, {}, 2);
    const int n = ParseNumberArg(args.positional[1], 0, INT32_MAX, "N");
    Session s;
    OpenSession(s, args.positional[0], args, io.in, io.err);
    if (static_cast<std::size_t>(n) >= s.data.DatesList.size())
        throw DatolinoError("Die Datei hat keinen Datensatz " + std::to_string(n) + " (es gibt " +
                            std::to_string(s.data.DatesList.size()) + ").");
    TTermin termin;
    ParseTermin(s.data.DatesList[static_cast<std::size_t>(n)], termin);
    for (const TTerminMember& m : TTerminMembers()) WriteRow(io.out, {m.name, MemberText(termin, m)});
    return 0;
}

}  // namespace datolino::cli
