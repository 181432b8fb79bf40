#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace datolino {

// A calendar address the user opened, with the user name given for it (empty: none or ~/.netrc).
struct RecentAddress {
    std::string address;
    std::string user;
    bool operator==(const RecentAddress&) const = default;
};

// A server certificate the user confirmed: the server as "host:port" and the SHA-256 of the
// certificate (DER) as 64 lower-case hex digits.
struct TrustedCertificate {
    std::string server;
    std::string sha256;
    bool operator==(const TrustedCertificate&) const = default;
};

inline constexpr int kDefaultRefreshMinutes = 15;
inline constexpr std::size_t kRecentAddressCount = 8;

// Key "Netzadressen": entries separated by tabs, each the address, a blank and the user name.
// Entries that are not an address are skipped; at most kRecentAddressCount are kept.
std::vector<RecentAddress> ParseRecentAddresses(std::string_view value);
std::string RecentAddressesOption(const std::vector<RecentAddress>& recent);
// Recent with Opened first, an earlier entry of the same address dropped, at most kRecentAddressCount.
std::vector<RecentAddress> WithRecentAddress(std::vector<RecentAddress> recent, RecentAddress opened);

// Key "Zertifikate": entries "host:port sha256" separated by commas; malformed entries are skipped.
std::vector<TrustedCertificate> ParseTrustedCertificates(std::string_view value);
std::string TrustedCertificatesOption(const std::vector<TrustedCertificate>& trusted);
// The confirmed SHA-256 for Server ("host:port"), empty when none is.
std::string TrustedCertificateOf(const std::vector<TrustedCertificate>& trusted, std::string_view server);
// Sha256 as people compare it with what the server's operator gives: upper-case pairs separated by
// colons ("AB:01:…").
std::string FingerprintText(std::string_view sha256);
// Trusted with Server's certificate set to Sha256 (an earlier one for the server replaced).
std::vector<TrustedCertificate> WithTrustedCertificate(std::vector<TrustedCertificate> trusted,
                                                       TrustedCertificate certificate);

}  // namespace datolino
