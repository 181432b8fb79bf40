#include "net/SecretStore.h"

// Keeps nothing: a build without the desktop's Secret Service asks for the password every time.
namespace datolino::net {

std::optional<std::string> RememberedPassword(const std::string&, const std::string&) { return std::nullopt; }

bool RememberPassword(const std::string&, const std::string&, const std::string&) { return false; }

void ForgetPassword(const std::string&, const std::string&) {}

}  // namespace datolino::net
