#pragma once
#include <optional>
#include <string>
#include <vector>

#include "net/Address.h"
#include "net/HttpSession.h"

namespace datolino::net {

// A calendar collection on a server: its URL, the name it shows, whether it offers sync-collection.
struct Collection {
    std::string url;
    std::string name;
    bool offersSyncCollection = false;
};

struct Discovered {
    std::vector<Collection> calendars;
    std::optional<HttpResponse> subscription;  // the GET that showed the address is a published .ics
};

// What Address is, as RFC 6764 and RFC 4791 find it: a calendar collection, an account whose
// calendar-home-set holds the calendars (from the address, its principal or /.well-known/caldav),
// or a published calendar that a GET returns. Throws NetError when it is none of them.
Discovered Discover(HttpSession& http, const Address& address);

}  // namespace datolino::net
