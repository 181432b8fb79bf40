#pragma once
#include <optional>
#include <string>

namespace datolino::net {

// Passwords of calendar addresses kept in the desktop's Secret Service (libsecret), one per
// address and user. None of these throws; without a reachable Secret Service nothing is kept.

// The password kept for Address and User, if one is.
std::optional<std::string> RememberedPassword(const std::string& address, const std::string& user);

// Keeps Password for Address and User (an earlier one replaced). False when no Secret Service took it.
bool RememberPassword(const std::string& address, const std::string& user, const std::string& password);

// Removes what is kept for Address and User.
void ForgetPassword(const std::string& address, const std::string& user);

}  // namespace datolino::net
