/*
 * Maps WebDAV answers to the NetError kinds the callers act on, and sends PROPFIND requests
 * through HttpSession, passing only multistatus answers on to the XML reader.
 */
#include "net/DavRequest.h"

namespace datolino::net {

// 401 becomes AuthRefused, 500 and above Offline so the cache is shown, and anything else, such as
// 403 or 404, Refused, naming the URL answered.
[[noreturn]] void Failed(const Address& address, const HttpResponse& response) {
    if (response.status == 401)
        throw NetError(NetFailure::AuthRefused, "Anmeldung abgelehnt: Der Server „" + address.host +
                                                    "“ nimmt Benutzer oder Passwort nicht an.");
    if (response.status >= 500)
        throw NetError(NetFailure::Offline, "Der Server „" + address.host + "“ meldet einen Fehler (HTTP " +
                                                std::to_string(response.status) + ").");
    throw NetError(NetFailure::Refused, "Der Server „" + address.host + "“ verweigert „" + response.url +
                                            "“ (HTTP " + std::to_string(response.status) + ").");
}

void ThrowOnAuthOrServerError(const Address& address, const HttpResponse& response) {
    if (response.status == 401 || response.status >= 500) Failed(address, response);
}

std::optional<Multistatus> Propfind(HttpSession& http, const Address& address, const std::string& url, int depth,
                                    const std::string& body, std::string* finalUrl) {
    // Auth and server errors throw; any other status but 207, such as 404 or 200, gives nullopt
    // and leaves the decision to the caller.
    const HttpResponse r = http.Send("PROPFIND", url, {kXmlType, "Depth: " + std::to_string(depth)}, body);
    ThrowOnAuthOrServerError(address, r);
    if (r.status != 207) return std::nullopt;
    // Set only for a multistatus answer; otherwise FinalUrl keeps what it held.
    if (finalUrl) *finalUrl = r.url;
    return ParseMultistatus(r.body);
}

}  // namespace datolino::net
