/*
 * Reads calendar addresses into Address values with libcurl's URL API, reached through WITH_CURL,
 * and resolves and splits the links servers send back. ParseAddress maps webcal and webcals to
 * http and https, refuses any other scheme and any user or password written into the address, and
 * passes the parsed handle to FromHandle, which SplitUrl uses as well. Every handle is held by
 * UrlHandle, so it is freed when a throw leaves the function. LastPathPart works on the text
 * alone, without libcurl.
 */
#include "net/Address.h"

#include "net/Libraries.h"

#include <cctype>
#include <cstdlib>
#include <memory>

namespace datolino::net {
namespace {

// Deleter for UrlHandle, freeing the handle with curl_url_cleanup.
struct UrlFree {
    void operator()(CURLU* url) const { WITH_CURL(curl_url_cleanup)(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlFree>;

// Empty both when the part is absent and when curl fails, so callers cannot tell the two apart;
// the text curl allocated is copied and then freed with curl_free.
std::string Part(CURLU* url, CURLUPart part, unsigned flags = 0) {
    char* text = nullptr;
    if (WITH_CURL(curl_url_get)(url, part, &text, flags) != CURLUE_OK || !text) return {};
    std::string value(text);
    WITH_CURL(curl_free)(text);
    return value;
}

// Only the text's characters are lowered, so Prefix must already be lower case to ever match.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

Address FromHandle(CURLU* url) {
    Address a;
    a.url = Part(url, CURLUPART_URL);
    a.scheme = Part(url, CURLUPART_SCHEME);
    a.host = Part(url, CURLUPART_HOST);
    // Host names are the same in any letter case; the credentials' and the cache's rules compare them.
    for (char& c : a.host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    a.port = std::atoi(Part(url, CURLUPART_PORT, CURLU_DEFAULT_PORT).c_str());
    a.path = Part(url, CURLUPART_PATH);
    if (a.path.empty()) a.path = "/";
    return a;
}

}  // namespace

std::string ServerOf(const Address& address) { return address.host + ':' + std::to_string(address.port); }

bool LooksLikeAddress(std::string_view text) {
    for (std::string_view scheme : {"https://", "http://", "webcal://", "webcals://"})
        if (StartsWithNoCase(text, scheme)) return true;
    return false;
}

Address ParseAddress(std::string_view text) {
    const std::string given(text);
    std::string url = given;
    bool subscription = false;
    if (StartsWithNoCase(url, "webcals://")) {
        url = "https://" + url.substr(10);
        subscription = true;
    } else if (StartsWithNoCase(url, "webcal://")) {
        url = "http://" + url.substr(9);
        subscription = true;
    } else if (!StartsWithNoCase(url, "https://") && !StartsWithNoCase(url, "http://")) {
        throw DatolinoError(
            "„" + given +
            "“ ist keine Kalenderadresse: Sie muss mit https://, http://, webcal:// oder webcals:// beginnen.");
    }
    UrlHandle handle(WITH_CURL(curl_url)());
    if (!handle || WITH_CURL(curl_url_set)(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        throw DatolinoError("„" + given + "“ ist keine gültige Kalenderadresse.");
    // Never echo the address itself here: it may carry the password that makes it wrong.
    if (!Part(handle.get(), CURLUPART_USER).empty() || !Part(handle.get(), CURLUPART_PASSWORD).empty())
        throw DatolinoError("Eine Kalenderadresse darf keinen Benutzernamen und kein Passwort enthalten; "
                            "bitte den Benutzer mit --user angeben.");
    Address a = FromHandle(handle.get());
    // Checked after FromHandle has lowered the host; the error names the address as given, which
    // cannot hold credentials by now.
    if (a.host.empty()) throw DatolinoError("Der Kalenderadresse „" + given + "“ fehlt der Server.");
    a.subscription = subscription;
    return a;
}

std::string ResolveUrl(const std::string& base, const std::string& href) {
    UrlHandle handle(WITH_CURL(curl_url)());
    if (!handle || WITH_CURL(curl_url_set)(handle.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK ||
        WITH_CURL(curl_url_set)(handle.get(), CURLUPART_URL, href.c_str(), 0) != CURLUE_OK)
        throw NetError(NetFailure::Refused, "Der Server nennt eine ungültige Adresse: „" + href + "“.");
    return Part(handle.get(), CURLUPART_URL);
}

Address SplitUrl(const std::string& url) {
    UrlHandle handle(WITH_CURL(curl_url)());
    if (!handle || WITH_CURL(curl_url_set)(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        throw NetError(NetFailure::Refused, "Der Server nennt eine ungültige Adresse: „" + url + "“.");
    return FromHandle(handle.get());
}

std::string LastPathPart(std::string_view urlOrPath) {
    std::string_view path = urlOrPath;
    // Query and fragment go first, so a slash inside them is never taken as the last path
    // separator.
    if (const auto query = path.find_first_of("?#"); query != std::string_view::npos) path = path.substr(0, query);
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    const auto slash = path.rfind('/');
    // E.g. /cal/Work%20Plan/ gives Work%20Plan here and Work Plan after decoding; a path without a
    // slash is kept whole.
    if (slash != std::string_view::npos) path = path.substr(slash + 1);
    std::string decoded;
    for (std::size_t i = 0; i < path.size(); ++i) {
        // A percent sign not followed by two hex digits is copied as it stands.
        if (path[i] == '%' && i + 2 < path.size() && std::isxdigit(static_cast<unsigned char>(path[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(path[i + 2]))) {
            decoded += static_cast<char>(std::stoi(std::string(path.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            decoded += path[i];
        }
    }
    return decoded;
}

}  // namespace datolino::net
