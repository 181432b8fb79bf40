#pragma once
#include <optional>
#include <string>

#include "net/Address.h"
#include "net/DavXml.h"
#include "net/HttpSession.h"

namespace datolino::net {

// What every WebDAV request of a sync sends and how it reads the server's refusals.
inline const std::string kXmlType = "Content-Type: application/xml; charset=utf-8";

// The answer Response as the NetError it is: a refused login, a server error (offline: the cache
// is shown), anything else refused.
[[noreturn]] void Failed(const Address& address, const HttpResponse& response);
// Failed for a refused login or a server error; other answers are the caller's to read.
void ThrowOnAuthOrServerError(const Address& address, const HttpResponse& response);

// A PROPFIND of Url at Depth with Body; nothing when the answer is no multistatus. FinalUrl, when
// given, gets the URL answered after redirects.
std::optional<Multistatus> Propfind(HttpSession& http, const Address& address, const std::string& url, int depth,
                                    const std::string& body, std::string* finalUrl = nullptr);

}  // namespace datolino::net
