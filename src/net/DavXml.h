#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace datolino::net {

// One <response> of a WebDAV multistatus: the properties its successful propstats carry.
struct DavResource {
    std::string href;
    int status = 0;  // the response's own status (a member gone in a sync-collection answer), else 0
    std::optional<std::string> displayName;
    std::optional<std::string> etag;
    std::optional<std::string> calendarData;
    std::optional<std::string> principal;  // current-user-principal's href
    std::optional<std::string> homeSet;    // calendar-home-set's href
    std::optional<std::string> syncToken;
    bool collection = false;
    bool calendar = false;
    bool componentSetGiven = false;
    std::vector<std::string> components;  // supported-calendar-component-set, e.g. VEVENT
    bool offersSyncCollection = false;    // supported-report-set names sync-collection

    // A calendar that holds events or tasks; one without a component set holds any.
    bool HoldsEventsOrTasks() const;
};

struct Multistatus {
    std::vector<DavResource> responses;
    std::string syncToken;  // a sync-collection answer's new token
};

// Reads a 207 answer's body: without network access, without a DTD or entities (a body with a
// DOCTYPE is refused outright), nested at most 256 deep as libxml2 allows. Throws NetError for a
// body that is not such XML.
Multistatus ParseMultistatus(std::string_view xml);

// Whether an error answer's body names DAV:valid-sync-token (the server no longer knows the token).
bool NamesInvalidSyncToken(std::string_view xml);

}  // namespace datolino::net
