#include "core/settings/NetSettings.h"

#include <algorithm>

namespace datolino {
namespace {

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Calls Each for every non-empty part of Value between Separators.
template <typename Each>
void ForEachPart(std::string_view value, char separator, Each each) {
    while (!value.empty()) {
        const std::size_t end = std::min(value.find(separator), value.size());
        if (const std::string_view part = Trimmed(value.substr(0, end)); !part.empty()) each(part);
        value.remove_prefix(std::min(end + 1, value.size()));
    }
}

bool HasControl(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

bool IsAddressText(std::string_view s) {
    return !s.empty() && s.find(' ') == std::string_view::npos && !HasControl(s) &&
           s.find("://") != std::string_view::npos;
}

bool IsSha256Hex(std::string_view s) {
    return s.size() == 64 &&
           std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace

std::vector<RecentAddress> ParseRecentAddresses(std::string_view value) {
    std::vector<RecentAddress> recent;
    ForEachPart(value, '\t', [&](std::string_view entry) {
        const std::size_t blank = std::min(entry.find(' '), entry.size());
        RecentAddress one{std::string(entry.substr(0, blank)), std::string(Trimmed(entry.substr(blank)))};
        if (IsAddressText(one.address) && recent.size() < kRecentAddressCount) recent.push_back(std::move(one));
    });
    return recent;
}

std::string RecentAddressesOption(const std::vector<RecentAddress>& recent) {
    std::string value;
    for (const RecentAddress& one : recent) {
        if (!IsAddressText(one.address) || HasControl(one.user)) continue;
        if (!value.empty()) value += '\t';
        value += one.address;
        if (!one.user.empty()) value += ' ' + one.user;
    }
    return value;
}

std::vector<RecentAddress> WithRecentAddress(std::vector<RecentAddress> recent, RecentAddress opened) {
    std::erase_if(recent, [&](const RecentAddress& one) { return one.address == opened.address; });
    recent.insert(recent.begin(), std::move(opened));
    if (recent.size() > kRecentAddressCount) recent.resize(kRecentAddressCount);
    return recent;
}

std::vector<TrustedCertificate> ParseTrustedCertificates(std::string_view value) {
    std::vector<TrustedCertificate> trusted;
    ForEachPart(value, ',', [&](std::string_view entry) {
        const std::size_t blank = entry.find(' ');
        if (blank == std::string_view::npos) return;
        TrustedCertificate one{std::string(entry.substr(0, blank)), std::string(Trimmed(entry.substr(blank)))};
        if (!one.server.empty() && one.server.find(':') != std::string::npos && IsSha256Hex(one.sha256))
            trusted.push_back(std::move(one));
    });
    return trusted;
}

std::string TrustedCertificatesOption(const std::vector<TrustedCertificate>& trusted) {
    std::string value;
    for (const TrustedCertificate& one : trusted) {
        if (!value.empty()) value += ", ";
        value += one.server + ' ' + one.sha256;
    }
    return value;
}

std::string TrustedCertificateOf(const std::vector<TrustedCertificate>& trusted, std::string_view server) {
    for (const TrustedCertificate& one : trusted)
        if (one.server == server) return one.sha256;
    return {};
}

std::string FingerprintText(std::string_view sha256) {
    std::string text;
    for (std::size_t i = 0; i < sha256.size(); ++i) {
        if (i > 0 && i % 2 == 0) text += ':';
        const char c = sha256[i];
        text += c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return text;
}

std::vector<TrustedCertificate> WithTrustedCertificate(std::vector<TrustedCertificate> trusted,
                                                       TrustedCertificate certificate) {
    std::erase_if(trusted, [&](const TrustedCertificate& one) { return one.server == certificate.server; });
    trusted.push_back(std::move(certificate));
    return trusted;
}

}  // namespace datolino
