#include "net/HttpSession.h"

#include "net/Libraries.h"

#include <cctype>
#include <cstdlib>

#include "core/calendars/Password.h"

namespace datolino::net {
namespace {

constexpr int kMaxRedirects = 8;

struct Transfer {
    HttpResponse* response;
    std::uint64_t* received;
    std::uint64_t maxBytes;
    bool tooLarge = false;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (*t->received + bytes > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // curl stops the transfer
    }
    *t->received += bytes;
    t->response->body.append(data, bytes);
    return bytes;
}

std::string Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return std::string(text);
}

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
        response->contentType.clear();
        response->etag.clear();
        response->lastModified.clear();
    } else if (HeaderIs(line, "content-type")) {
        response->contentType = Trimmed(line.substr(13));
    } else if (HeaderIs(line, "etag")) {
        response->etag = Trimmed(line.substr(5));
    } else if (HeaderIs(line, "last-modified")) {
        response->lastModified = Trimmed(line.substr(14));
    } else if (HeaderIs(line, "location")) {
        response->url = Trimmed(line.substr(9));  // read by Send as the redirect's target
    }
    return size * count;
}

// The reasons a certificate is refused, in German.
std::string CertificateReason(const std::string& detail) {
    if (detail.find("expired") != std::string::npos) return "Das Zertifikat ist abgelaufen";
    if (detail.find("self-signed") != std::string::npos || detail.find("self signed") != std::string::npos)
        return "Das Zertifikat ist selbst ausgestellt";
    if (detail.find("unable to get local issuer") != std::string::npos)
        return "Der Aussteller des Zertifikats ist nicht bekannt";
    if (detail.find("subject name") != std::string::npos || detail.find("does not match") != std::string::npos)
        return "Das Zertifikat gilt für einen anderen Namen";
    return "Das Zertifikat lässt sich nicht prüfen";
}

NetError TransportError(CURLcode code, const std::string& host, const std::string& detail, const NetOptions& options) {
    const std::string server = "Server „" + host + "“";
    switch (code) {
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        return NetError(NetFailure::Refused, "Die Verbindung zum " + server + " ist nicht sicher: " +
                                                 CertificateReason(detail) + ".");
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
    : origin_(origin), credentials_(std::move(credentials)), options_(options) {
    if (!credentials_.user.empty() && origin_.scheme == "http" && !options_.allowHttp)
        throw NetError(NetFailure::Refused, "Der Server „" + origin_.host +
                                                "“ wird unverschlüsselt (http) angesprochen; ein Passwort wird so nur "
                                                "mit ausdrücklicher Zustimmung gesendet (--allow-http).");
    curl_ = Curl().easy_init();
    if (!curl_) throw NetError(NetFailure::Refused, "Die Netzwerkbibliothek lässt sich nicht starten.");
}

HttpSession::~HttpSession() {
    Curl().easy_cleanup(static_cast<CURL*>(curl_));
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
        HttpResponse response = SendOnce(currentMethod, current, headers, currentMethod == method ? body : std::string(),
                                         CredentialsMayGoTo(target));
        const bool redirect = response.status == 301 || response.status == 302 || response.status == 303 ||
                              response.status == 307 || response.status == 308;
        if (!redirect) {
            response.url = current;
            return response;
        }
        if (hop == kMaxRedirects || response.url.empty())
            throw NetError(NetFailure::Refused, "Der Server „" + origin_.host + "“ leitet zu oft um.");
        current = ResolveUrl(current, response.url);
        if (response.status == 303) currentMethod = "GET";
    }
}

HttpResponse HttpSession::SendOnce(const std::string& method, const std::string& url,
                                   const std::vector<std::string>& headers, const std::string& body,
                                   bool withCredentials) {
    CURL* curl = static_cast<CURL*>(curl_);
    Curl().easy_reset(curl);  // keeps the open connections
    HttpResponse response;
    Transfer transfer{&response, &received_, options_.maxBytes};
    char error[CURL_ERROR_SIZE] = {};

    curl_slist* list = nullptr;
    for (const std::string& h : headers) list = Curl().slist_append(list, h.c_str());
    list = Curl().slist_append(list, "Expect:");

    Curl().easy_setopt(curl, CURLOPT_URL, url.c_str());
    Curl().easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    Curl().easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    Curl().easy_setopt(curl, CURLOPT_UNRESTRICTED_AUTH, 0L);
    Curl().easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    Curl().easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // The system's certificates; SSL_CERT_FILE / SSL_CERT_DIR name others, as for OpenSSL itself.
    if (const char* file = std::getenv("SSL_CERT_FILE"); file && *file) Curl().easy_setopt(curl, CURLOPT_CAINFO, file);
    if (const char* dir = std::getenv("SSL_CERT_DIR"); dir && *dir) Curl().easy_setopt(curl, CURLOPT_CAPATH, dir);
    Curl().easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, options_.connectSeconds);
    Curl().easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 100L);
    Curl().easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, options_.stallSeconds);
    Curl().easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    Curl().easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    Curl().easy_setopt(curl, CURLOPT_USERAGENT, "Datolino");
    Curl().easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    Curl().easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    Curl().easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    Curl().easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    Curl().easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    Curl().easy_setopt(curl, CURLOPT_HEADERDATA, &response);
    if (method == "GET") {
        Curl().easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else {
        Curl().easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
        Curl().easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
        Curl().easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    }
    if (withCredentials) {
        if (!credentials_.user.empty()) {
            Curl().easy_setopt(curl, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
            Curl().easy_setopt(curl, CURLOPT_USERNAME, credentials_.user.c_str());
            Curl().easy_setopt(curl, CURLOPT_PASSWORD, credentials_.password.c_str());
        } else if (SplitUrl(url).scheme == "https" || options_.allowHttp) {
            Curl().easy_setopt(curl, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_OPTIONAL));
        }
    }

    const CURLcode code = Curl().easy_perform(curl);
    Curl().slist_free_all(list);
    if (transfer.tooLarge)
        throw NetError(NetFailure::Refused, "Die Antworten des Servers „" + origin_.host +
                                                "“ sind zusammen größer als die erlaubten 1024 MiB.");
    if (code != CURLE_OK) throw TransportError(code, SplitUrl(url).host, error, options_);
    Curl().easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    return response;
}

}  // namespace datolino::net
