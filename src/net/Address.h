#pragma once
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "core/text/Error.h"

namespace datolino::net {

// Why talking to a server failed; the command line and the window act on the kind.
enum class NetFailure {
    Offline,      // no answer, a timeout, a server error: the cache is shown instead
    AuthRefused,  // the server refused the user and password
    Refused,      // refused here: an unverified certificate, an oversized or unreadable answer, ...
};

class NetError : public DatolinoError {
public:
    NetError(NetFailure kind, const std::string& message) : DatolinoError(message), kind_(kind) {}
    NetFailure Kind() const { return kind_; }

    // For a certificate that did not verify: the server as "host:port" and the SHA-256 of the
    // certificate it showed (64 lower-case hex digits), for the user to confirm; else empty.
    const std::string& Server() const { return server_; }
    const std::string& CertificateSha256() const { return certificateSha256_; }
    NetError& WithCertificate(std::string server, std::string sha256) {
        server_ = std::move(server);
        certificateSha256_ = std::move(sha256);
        return *this;
    }

private:
    NetFailure kind_;
    std::string server_;
    std::string certificateSha256_;
};

// A calendar address as the user gave it, read: webcal:// is http://, webcals:// is https://.
struct Address {
    std::string url;     // http or https, as sent to the server
    std::string scheme;  // "http" or "https"
    std::string host;
    int port = 0;
    std::string path;         // at least "/"
    bool subscription = false;  // given as webcal(s)://: a published .ics, no CalDAV
};

// The server of Address as "host:port", as a confirmed certificate names it.
std::string ServerOf(const Address& address);

// Whether Text is meant as an address rather than a file's path.
bool LooksLikeAddress(std::string_view text);

// Reads Text as an address; throws DatolinoError (German) for another scheme, a missing host, or a
// user and password written into the address.
Address ParseAddress(std::string_view text);

// Href (absolute, or relative as WebDAV answers give it) resolved against Base.
std::string ResolveUrl(const std::string& base, const std::string& href);

// The parts of a resolved URL needed to tell whether a redirect stays at the same server.
Address SplitUrl(const std::string& url);

// Percent-decoded last part of a URL's path, without the trailing slash.
std::string LastPathPart(std::string_view urlOrPath);

}  // namespace datolino::net
