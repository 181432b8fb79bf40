/*
 * Sends HTTP requests through one curl handle, following redirects itself so that credentials
 * reach only the origin's host. Each hop runs SendOnce, which resets the handle and sets every
 * option again, counts body bytes against a cap shared by all requests of the session and honours
 * a stop flag. For TLS, OnSslContext hangs a CertificateCheck on curl's SSL_CTX under an ex-data
 * index; OnVerify records the server certificate's SHA-256 and lets a failed check pass only when
 * that digest equals the one the user confirmed. TransportError turns curl failures into NetError,
 * attaching the digest shown so that it can be confirmed.
 */
#include "net/HttpSession.h"

#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <cctype>
#include <cstdlib>
#include <mutex>

#include "core/calendars/Password.h"
#include "net/Libraries.h"

namespace datolino::net {

// Held by the session through a unique_ptr, so its address stays fixed while curl and OpenSSL hold
// it as callback data.
struct CertificateCheck {
    // Lower-cased in the constructor, so it compares equal to Sha256Of's lower-case output.
    std::string trusted;  // the SHA-256 the user confirmed, or empty
    // Set by SendOnce for each hop, so a redirect to another host is checked against that host's
    // name.
    std::string host;     // the name a certificate other than the confirmed one must be for
    // Cleared before each request, so a digest reported in an error belongs to that request's
    // handshake.
    std::string shown;    // the SHA-256 of the certificate the server showed in the last handshake
};

namespace {

constexpr int kMaxRedirects = 8;

// Allocated once per process; a negative index makes OnSslContext skip the confirmed-certificate
// check.
int CheckIndex() {
    static const int index =
        WITH_CURL(CRYPTO_get_ex_new_index)(CRYPTO_EX_INDEX_SSL_CTX, 0, nullptr, nullptr, nullptr, nullptr);
    return index;
}

// Two lower-case hex digits per digest byte, 64 for SHA-256; a byte 0xa5 becomes "a5". Empty for a
// null certificate or a failed digest.
std::string Sha256Of(X509* certificate) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!certificate || WITH_CURL(X509_digest)(certificate, WITH_CURL(EVP_sha256)(), digest, &length) != 1) return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

// Called by OpenSSL for each certificate of the chain while the handshake runs, before anything
// is sent: notes the server's certificate, and lets a failed check pass for the confirmed one alone.
int OnVerify(int verified, X509_STORE_CTX* store) {
    // The SSL object is found from the store context, and the CertificateCheck from that SSL's
    // context under CheckIndex.
    auto* ssl = static_cast<SSL*>(
        WITH_CURL(X509_STORE_CTX_get_ex_data)(store, WITH_CURL(SSL_get_ex_data_X509_STORE_CTX_idx)()));
    auto* check = ssl ? static_cast<CertificateCheck*>(
                            WITH_CURL(SSL_CTX_get_ex_data)(WITH_CURL(SSL_get_SSL_CTX)(ssl), CheckIndex()))
                      : nullptr;
    // A context that carries no check keeps OpenSSL's own verdict.
    if (!check) return verified;
    // X509_STORE_CTX_get0_cert gives the certificate being verified, not the chain element in
    // hand, so each call records the server's own certificate.
    check->shown = Sha256Of(WITH_CURL(X509_STORE_CTX_get0_cert)(store));
    if (verified) return 1;
    // Returning 0 ends the handshake; without a confirmed digest a failed check is never
    // overridden.
    if (check->trusted.empty() || check->shown.empty() || check->shown != check->trusted) return 0;
    // Cleared, so that the result curl reads after the handshake is a success too.
    WITH_CURL(X509_STORE_CTX_set_error)(store, X509_V_OK);
    return 1;
}

CURLcode OnSslContext(CURL*, void* sslContext, void* data) {
    auto* context = static_cast<SSL_CTX*>(sslContext);
    auto* check = static_cast<CertificateCheck*>(data);
    // SSL_CTX_set_ex_data returns 1 on success; with no index nothing is stored.
    const bool noted = CheckIndex() >= 0 && WITH_CURL(SSL_CTX_set_ex_data)(context, CheckIndex(), check) == 1;
    // Unnoted, curl's own checks still hold, but no confirmed certificate can be compared.
    if (!noted) return check->trusted.empty() ? CURLE_OK : CURLE_SSL_CERTPROBLEM;
    if (!check->trusted.empty()) {
        // curl's own check of the name is off then: OpenSSL checks it within the handshake, so that
        // the confirmed certificate may pass although it names another server.
        X509_VERIFY_PARAM* param = WITH_CURL(SSL_CTX_get0_param)(context);
        std::string host = check->host;
        // An IPv6 literal arrives bracketed: "[::1]" becomes "::1".
        if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
        // Set as an IP address first; for a name that is no IP literal this fails and the name is
        // set as host instead. A mismatch then shows as a failed verification that OnVerify can
        // override.
        if (WITH_CURL(X509_VERIFY_PARAM_set1_ip_asc)(param, host.c_str()) != 1 &&
            WITH_CURL(X509_VERIFY_PARAM_set1_host)(param, host.c_str(), host.size()) != 1)
            return CURLE_SSL_CERTPROBLEM;
    }
    // Installed for every handshake, also without a confirmed digest, so that the shown
    // certificate is recorded for the error message.
    WITH_CURL(SSL_CTX_set_verify)(context, SSL_VERIFY_PEER, OnVerify);
    return CURLE_OK;
}

// received points at the session's counter, so maxBytes bounds all answers of a session together,
// not one answer.
struct Transfer {
    HttpResponse* response;
    std::uint64_t* received;
    std::uint64_t maxBytes;
    bool tooLarge = false;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // Returning fewer bytes than given makes curl fail the transfer; tooLarge lets SendOnce tell
    // this from a network failure.
    if (*t->received + bytes > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // curl stops the transfer
    }
    *t->received += bytes;
    t->response->body.append(data, bytes);
    return bytes;
}

// Called by curl while a transfer runs, also while it waits: a non-zero answer ends it.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* stop = static_cast<const std::atomic<bool>*>(user);
    // With no stop flag the transfer is never ended here.
    return stop && stop->load(std::memory_order_relaxed) ? 1 : 0;
}

std::string Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return std::string(text);
}

// Name must be lower case and the colon must follow it directly; "ETag: x" matches "etag",
// "ETagged: x" does not.
bool HeaderIs(std::string_view line, std::string_view name) {
    if (line.size() <= name.size() || line[name.size()] != ':') return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(line[i])) != name[i]) return false;
    return true;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* response = static_cast<HttpResponse*>(user);
    const std::string_view line(data, size * count);
    // Each answer (a 100 Continue, then the real one) starts with its status line.
    if (line.starts_with("HTTP/")) {
        // Clearing on each status line keeps a 100 Continue's headers out of the final answer.
        response->contentType.clear();
        response->etag.clear();
        response->lastModified.clear();
    } else if (HeaderIs(line, "content-type")) {
        // 13 skips "content-type:"; Trimmed drops the leading space and the trailing CRLF.
        response->contentType = Trimmed(line.substr(13));
    } else if (HeaderIs(line, "etag")) {
        response->etag = Trimmed(line.substr(5));
    } else if (HeaderIs(line, "last-modified")) {
        response->lastModified = Trimmed(line.substr(14));
    } else if (HeaderIs(line, "location")) {
        // Kept as sent, possibly relative; Send resolves it against the URL just requested.
        response->url = Trimmed(line.substr(9));  // read by Send as the redirect's target
    }
    return size * count;
}

// The reasons a certificate is refused, in German.
std::string CertificateReason(const std::string& detail) {
    // Substrings of curl's error text, tested in order; the first match wins and anything else
    // gets the general reason.
    if (detail.find("expired") != std::string::npos) return "Das Zertifikat ist abgelaufen";
    if (detail.find("self-signed") != std::string::npos || detail.find("self signed") != std::string::npos)
        return "Das Zertifikat ist selbst ausgestellt";
    if (detail.find("unable to get local issuer") != std::string::npos)
        return "Der Aussteller des Zertifikats ist nicht bekannt";
    if (detail.find("subject name") != std::string::npos || detail.find("does not match") != std::string::npos ||
        detail.find("mismatch") != std::string::npos)
        return "Das Zertifikat gilt für einen anderen Namen";
    return "Das Zertifikat lässt sich nicht prüfen";
}

NetError TransportError(CURLcode code, const Address& target, const std::string& detail, const NetOptions& options,
                        const CertificateCheck& certificate) {
    const std::string server = "Server „" + target.host + "“";
    // Certificate failures are Refused and carry the shown digest; all other curl codes are
    // Offline.
    switch (code) {
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH: {
        std::string message = "Die Verbindung zum " + server + " ist nicht sicher: " + CertificateReason(detail) + ".";
        // Notes that a certificate came back other than the one confirmed.
        if (!certificate.trusted.empty() && !certificate.shown.empty() && certificate.shown != certificate.trusted)
            message += " Es ist nicht das bestätigte Zertifikat.";
        NetError error(NetFailure::Refused, message);
        if (!certificate.shown.empty()) error.WithCertificate(ServerOf(target), certificate.shown);
        return error;
    }
    case CURLE_OPERATION_TIMEDOUT:
        return NetError(NetFailure::Offline, "Der " + server + " antwortet nicht (Zeitüberschreitung nach " +
                                                 std::to_string(options.stallSeconds) + " s).");
    case CURLE_COULDNT_RESOLVE_HOST:
        return NetError(NetFailure::Offline, "Der " + server + " ist nicht bekannt.");
    case CURLE_COULDNT_CONNECT:
        return NetError(NetFailure::Offline, "Der " + server + " nimmt keine Verbindung an.");
    default:
        return NetError(NetFailure::Offline, "Die Verbindung zum " + server + " ist abgebrochen.");
    }
}

}  // namespace

HttpSession::HttpSession(const Address& origin, Credentials credentials, NetOptions options)
    : origin_(origin),
      credentials_(std::move(credentials)),
      options_(options),
      certificate_(std::make_unique<CertificateCheck>()) {
    // A password is not sent over plain http unless allowHttp is set.
    if (!credentials_.user.empty() && origin_.scheme == "http" && !options_.allowHttp)
        throw NetError(NetFailure::Refused, "Der Server „" + origin_.host +
                                                "“ wird unverschlüsselt (http) angesprochen; ein Passwort wird so nur "
                                                "mit ausdrücklicher Zustimmung gesendet (--allow-http).");
    // "AB12" becomes "ab12", matching Sha256Of's output.
    for (char& c : options_.trustedCertificateSha256)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    certificate_->trusted = options_.trustedCertificateSha256;
    curl_ = WITH_CURL(curl_easy_init)();
    if (!curl_) throw NetError(NetFailure::Refused, "Die Netzwerkbibliothek lässt sich nicht starten.");
    // Nothing goes to a server whose certificate cannot be compared with the confirmed one within
    // the handshake (a curl without OpenSSL).
    if (!certificate_->trusted.empty() &&
        WITH_CURL(curl_easy_setopt)(static_cast<CURL*>(curl_), CURLOPT_SSL_CTX_FUNCTION, OnSslContext) != CURLE_OK) {
        // Freed here, since a destructor does not run when the constructor throws.
        WITH_CURL(curl_easy_cleanup)(static_cast<CURL*>(curl_));
        throw NetError(NetFailure::Refused, "Die Netzwerkbibliothek kann das bestätigte Zertifikat des Servers „" +
                                                origin_.host + "“ nicht prüfen.");
    }
}

HttpSession::~HttpSession() {
    WITH_CURL(curl_easy_cleanup)(static_cast<CURL*>(curl_));
    WipeSecret(credentials_.password);
}

bool HttpSession::CredentialsMayGoTo(const Address& target) const {
    if (target.host != origin_.host) return false;
    if (target.scheme == "https") return true;
    // Plain http only where the address itself was plain http and the user allowed it.
    return origin_.scheme == "http" && target.port == origin_.port;
}

HttpResponse HttpSession::Send(const std::string& method, const std::string& url,
                               const std::vector<std::string>& headers, const std::string& body) {
    std::string current = url;
    std::string currentMethod = method;
    for (int hop = 0;; ++hop) {
        const Address target = SplitUrl(current);
        if (target.scheme != "http" && target.scheme != "https")
            throw NetError(NetFailure::Refused, "Der Server „" + origin_.host + "“ leitet auf eine Adresse um, "
                                                    "die kein http oder https ist.");
        HttpResponse response = SendOnce(currentMethod, current, headers,
                                         currentMethod == method ? body : std::string(), CredentialsMayGoTo(target));
        const bool redirect = response.status == 301 || response.status == 302 || response.status == 303 ||
                              response.status == 307 || response.status == 308;
        if (!redirect) {
            // Replaces the Location value with the URL that answered.
            response.url = current;
            return response;
        }
        // Hops 0 to 8 are requests, so eight redirects are followed and a ninth throws; a redirect
        // without Location throws as well.
        if (hop == kMaxRedirects || response.url.empty())
            throw NetError(NetFailure::Refused, "Der Server „" + origin_.host + "“ leitet zu oft um.");
        current = ResolveUrl(current, response.url);
        // 301, 302, 307 and 308 keep method and body; only 303 changes them.
        if (response.status == 303) currentMethod = "GET";
    }
}

HttpResponse HttpSession::SendOnce(const std::string& method, const std::string& url,
                                   const std::vector<std::string>& headers, const std::string& body,
                                   bool withCredentials) {
    CURL* curl = static_cast<CURL*>(curl_);
    // Clears every option, so each one below is set again for this request.
    WITH_CURL(curl_easy_reset)(curl);  // keeps the open connections
    HttpResponse response;
    Transfer transfer{&response, &received_, options_.maxBytes};
    char error[CURL_ERROR_SIZE] = {};

    curl_slist* list = nullptr;
    for (const std::string& h : headers) list = WITH_CURL(curl_slist_append)(list, h.c_str());
    // An empty "Expect:" keeps curl from sending Expect: 100-continue with a body.
    list = WITH_CURL(curl_slist_append)(list, "Expect:");

    WITH_CURL(curl_easy_setopt)(curl, CURLOPT_URL, url.c_str());
    WITH_CURL(curl_easy_setopt)(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed by Send, so credentials go only where CredentialsMayGoTo allows.
    WITH_CURL(curl_easy_setopt)(curl, CURLOPT_FOLLOWLOCATION, 0L);
    WITH_CURL(curl_easy_setopt)(curl, CURLOPT_UNRESTRICTED_AUTH, 0L);
    const Address target = SplitUrl(url);
    certificate_->host = target.host;
    certificate_->shown.clear();
    WITH_CURL(curl_easy_setopt)(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // With a confirmed certificate the name is checked within the handshake (OnSslContext).
    WITH_CURL(curl_easy_setopt)(curl, CURLOPT_SSL_VERIFYHOST, certificate_->trusted.empty() ? 2L : 0L);
    WITH_CURL(curl_easy_setopt)(curl, CURLOPT_SSL_CTX_DATA, certificate_.get());
    // Set on every request, so the shown digest is recorded even without a confirmed one.
    WITH_CURL(curl_easy_setopt)(curl, CURLOPT_SSL_CTX_FUNCTION, OnSslContext);
    // The system's certificates; SSL_CERT_FILE / SSL_CERT_DIR name others, as for OpenSSL itself.
    if (const char* file = std::getenv("SSL_CERT_FILE"); file && *file) WITH_CURL(curl_easy_setopt)(curl, CURLOPT_CAINFO, file);
    if (const char* dir = std::getenv("SSL_CERT_DIR"); dir && *dir) WITH_CURL(curl_easy_setopt)(curl, CURLOPT_CAPATH, dir);
    WITH_CURL(curl_easy_setopt)(curl, CURLOPT_CONNECTTIMEOUT, options_.connectSeconds);
    WITH_CURL(curl_easy_setopt)(curl, CURLOPT_LOW_SPEED_LIMIT, 100L);
    // Under 100 bytes a second for stallSeconds ends the transfer with CURLE_OPERATION_TIMEDOUT.
    WITH_CURL(curl_easy_setopt)(curl, CURLOPT_LOW_SPEED_TIME, options_.stallSeconds);
    WITH_CURL(curl_easy_setopt)(curl, CURLOPT_NOSIGNAL, 1L);
    // An empty string accepts every encoding curl can decode; OnBody receives and counts the
    // decoded bytes.
    WITH_CURL(curl_easy_setopt)(curl, CURLOPT_ACCEPT_ENCODING, "");
    WITH_CURL(curl_easy_setopt)(curl, CURLOPT_USERAGENT, "Datolino");
    WITH_CURL(curl_easy_setopt)(curl, CURLOPT_ERRORBUFFER, error);
    WITH_CURL(curl_easy_setopt)(curl, CURLOPT_HTTPHEADER, list);
    WITH_CURL(curl_easy_setopt)(curl, CURLOPT_WRITEFUNCTION, OnBody);
    WITH_CURL(curl_easy_setopt)(curl, CURLOPT_WRITEDATA, &transfer);
    WITH_CURL(curl_easy_setopt)(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    WITH_CURL(curl_easy_setopt)(curl, CURLOPT_HEADERDATA, &response);
    if (method == "GET") {
        WITH_CURL(curl_easy_setopt)(curl, CURLOPT_HTTPGET, 1L);
    } else {
        // Every method but GET sends Body as its content, possibly empty, with an explicit size.
        WITH_CURL(curl_easy_setopt)(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
        WITH_CURL(curl_easy_setopt)(curl, CURLOPT_POSTFIELDS, body.c_str());
        WITH_CURL(curl_easy_setopt)(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    }
    // A hop to another host, or from https to plain http, goes without credentials.
    if (withCredentials) {
        if (!credentials_.user.empty()) {
            WITH_CURL(curl_easy_setopt)(curl, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
            WITH_CURL(curl_easy_setopt)(curl, CURLOPT_USERNAME, credentials_.user.c_str());
            WITH_CURL(curl_easy_setopt)(curl, CURLOPT_PASSWORD, credentials_.password.c_str());
        } else if (target.scheme == "https" || options_.allowHttp) {
            WITH_CURL(curl_easy_setopt)(curl, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_OPTIONAL));
        }
    }

    // The progress callback runs only when a stop flag exists.
    WITH_CURL(curl_easy_setopt)(curl, CURLOPT_NOPROGRESS, options_.stop ? 0L : 1L);
    WITH_CURL(curl_easy_setopt)(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    WITH_CURL(curl_easy_setopt)(curl, CURLOPT_XFERINFODATA, options_.stop);
    // A stop set between requests ends the sync before connecting; the header list is freed first,
    // since the throw skips the later free.
    if (options_.stop && options_.stop->load()) {
        WITH_CURL(curl_slist_free_all)(list);
        throw NetError(NetFailure::Offline, "Der Abgleich mit „" + origin_.host + "“ wurde abgebrochen.");
    }
    const CURLcode code = WITH_CURL(curl_easy_perform)(curl);
    WITH_CURL(curl_slist_free_all)(list);
    // Checked before tooLarge and the other curl codes, so a stop is never reported as a network
    // failure.
    if (code == CURLE_ABORTED_BY_CALLBACK)
        throw NetError(NetFailure::Offline, "Der Abgleich mit „" + origin_.host + "“ wurde abgebrochen.");
    if (transfer.tooLarge)
        throw NetError(NetFailure::Refused, "Die Antworten des Servers „" + origin_.host +
                                                "“ sind zusammen größer als die erlaubten 1024 MiB.");
    if (code != CURLE_OK) throw TransportError(code, target, error, options_, *certificate_);
    // The status of the last answer on this hop, read only after a successful transfer.
    WITH_CURL(curl_easy_getinfo)(curl, CURLINFO_RESPONSE_CODE, &response.status);
    return response;
}

}  // namespace datolino::net
