#include <ostream>

#include "cli/Commands.h"
#include "cli/Output.h"
#include "cli/Session.h"
#include "core/text/Fields.h"

namespace datolino::cli {

int RunInfo(const std::vector<std::string>& argv, Io& io) {
    const Args args = ParseArgs(argv, {}, {}, 1);
    Session s;
    OpenSession(s, args.positional[0], args, io.in, io.err);
    WriteRow(io.out, {"records", std::to_string(s.data.DatesList.size())});
    WriteRow(io.out, {"categories", std::to_string(s.data.CategoryList.size())});
    WriteRow(io.out, {"admin", std::to_string(s.data.AdminList.size())});
    for (const std::string& name : CategoryBoxItems(s.data.CategoryList)) WriteRow(io.out, {"category", name});
    return 0;
}

}  // namespace datolino::cli
