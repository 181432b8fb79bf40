#include "core/version/Version.h"

namespace datolino {

std::string_view ProgramVersion() { return DATOLINO_VERSION; }

}  // namespace datolino
