#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/Address.h"

namespace datolino::net {

// Who the user is at the server. Without a user the password comes from ~/.netrc, as curl reads it.
struct Credentials {
    std::string user;
    std::string password;
};

struct NetOptions {
    long connectSeconds = 20;
    long stallSeconds = 30;  // a transfer that moves less than 100 bytes a second this long is given up
    std::uint64_t maxBytes = std::uint64_t{1} << 30;  // all answers of one sync together, as for files
    bool allowHttp = false;  // plain http with a password, confirmed by the user
    // The SHA-256 (64 lower-case hex digits) of a server certificate the user confirmed: a
    // certificate with exactly this digest is accepted although it does not verify. Empty: the
    // system's certificates alone.
    std::string trustedCertificateSha256;
    // Set from another thread to end the sync at once (the window closes); may be null.
    const std::atomic<bool>* stop = nullptr;
};

struct HttpResponse {
    long status = 0;
    std::string url;  // after redirects
    std::string contentType;
    std::string etag;
    std::string lastModified;
    std::string body;
};

// What the TLS handshake checks and learns of the server's certificate.
struct CertificateCheck;

// One connection's worth of requests to the server at Origin. Redirects are followed here, not by
// curl, so that the credentials go only to Origin's server and never from https to http.
class HttpSession {
public:
    HttpSession(const Address& origin, Credentials credentials, NetOptions options);
    ~HttpSession();
    HttpSession(const HttpSession&) = delete;
    HttpSession& operator=(const HttpSession&) = delete;

    // Sends Method to Url with Headers and Body. Throws NetError when no HTTP answer comes back; an
    // HTTP error status is returned as it is.
    HttpResponse Send(const std::string& method, const std::string& url, const std::vector<std::string>& headers,
                      const std::string& body = {});

    std::uint64_t BytesReceived() const { return received_; }

private:
    HttpResponse SendOnce(const std::string& method, const std::string& url, const std::vector<std::string>& headers,
                          const std::string& body, bool withCredentials);
    bool CredentialsMayGoTo(const Address& target) const;

    Address origin_;
    Credentials credentials_;
    NetOptions options_;
    std::unique_ptr<CertificateCheck> certificate_;
    void* curl_;
    std::uint64_t received_ = 0;
};

}  // namespace datolino::net
