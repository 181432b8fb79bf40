/*
 * Finds where an address's calendars are: a PROPFIND at depth 0 on the address itself, which is
 * either a calendar or leads, by its calendar-home-set or its principal, to a home that a depth-1
 * PROPFIND lists. Failing that, a GET shows whether the address is published iCalendar text, and
 * then /.well-known/caldav is tried in the same way. Every PROPFIND asks for the same properties,
 * and the string passed to Propfind by pointer is what later hrefs are resolved against. NetError
 * is thrown when no path leads to a calendar.
 */
#include "net/Discovery.h"

#include "core/icalendar/read/ContentLine.h"
#include "net/DavRequest.h"

namespace datolino::net {
namespace {

const std::string kDiscoverProps =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<d:propfind xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\"><d:prop>"
    "<d:resourcetype/><d:displayname/><d:current-user-principal/><c:calendar-home-set/>"
    "<c:supported-calendar-component-set/><d:supported-report-set/>"
    "</d:prop></d:propfind>";

// A calendar collection at Url as its properties describe it.
Collection CollectionOf(const DavResource& r, const std::string& url) {
    // An absent or empty displayname falls back to the URL's last path part; sync-collection
    // counts as offered when the report set names it or a sync token came back.
    return {url, r.displayName && !r.displayName->empty() ? *r.displayName : LastPathPart(url),
            r.offersSyncCollection || r.syncToken.has_value()};
}

// The calendars under a calendar-home-set.
std::vector<Collection> CalendarsIn(HttpSession& http, const Address& address, const std::string& home) {
    std::string homeUrl = home;
    // Depth 1 answers for the home and its children; HoldsEventsOrTasks filters the entries that
    // are not calendars of events or tasks.
    const std::optional<Multistatus> listing = Propfind(http, address, home, 1, kDiscoverProps, &homeUrl);
    if (!listing) throw NetError(NetFailure::Refused, "Der Server „" + address.host + "“ zeigt seine Kalender nicht.");
    std::vector<Collection> found;
    for (const DavResource& r : listing->responses) {
        if (!r.HoldsEventsOrTasks()) continue;
        // Hrefs are resolved against homeUrl, the string Propfind was handed by pointer, not
        // against the home as given.
        const std::string url = ResolveUrl(homeUrl, r.href);
        found.push_back(CollectionOf(r, url));
    }
    return found;
}

// Where an account's calendars are, from a principal or from an address that named one.
std::optional<std::string> HomeFrom(HttpSession& http, const Address& address, const DavResource& r,
                                    const std::string& base) {
    // A home set named on the resource itself wins and saves the request to the principal.
    if (r.homeSet) return ResolveUrl(base, *r.homeSet);
    if (!r.principal) return std::nullopt;
    const std::string principal = ResolveUrl(base, *r.principal);
    std::string principalUrl = principal;
    const std::optional<Multistatus> p = Propfind(http, address, principal, 0, kDiscoverProps, &principalUrl);
    // Only the first response of the principal's answer is read.
    if (!p || p->responses.empty() || !p->responses.front().homeSet) return std::nullopt;
    return ResolveUrl(principalUrl, *p->responses.front().homeSet);
}

}  // namespace

Discovered Discover(HttpSession& http, const Address& address) {
    Discovered d;
    std::string base = address.url;
    if (const std::optional<Multistatus> ms = Propfind(http, address, address.url, 0, kDiscoverProps, &base);
        ms && !ms->responses.empty()) {
        const DavResource& r = ms->responses.front();
        // An address that is a calendar ends discovery here, with an empty list when it holds
        // neither events nor tasks; no GET or well-known lookup follows.
        if (r.calendar) {
            if (r.HoldsEventsOrTasks()) d.calendars.push_back(CollectionOf(r, base));
            return d;
        }
        // With no home found, control falls through to the GET below.
        if (const std::optional<std::string> home = HomeFrom(http, address, r, base)) {
            d.calendars = CalendarsIn(http, address, *home);
            return d;
        }
    }
    // Not WebDAV here: a published calendar, or a server that tells where its CalDAV is.
    HttpResponse get = http.Send("GET", address.url, {});
    // Authentication and server errors end discovery before the well-known path is tried.
    ThrowOnAuthOrServerError(address, get);
    if (get.status == 200 && IsICalendarText(get.body)) {
        d.subscription = std::move(get);
        return d;
    }
    // Resolved against the address, so the lookup goes to the root path of the same server.
    const std::string wellKnown = ResolveUrl(address.url, "/.well-known/caldav");
    if (const std::optional<Multistatus> ms = Propfind(http, address, wellKnown, 0, kDiscoverProps, &base);
        ms && !ms->responses.empty()) {
        if (const std::optional<std::string> home = HomeFrom(http, address, ms->responses.front(), base)) {
            d.calendars = CalendarsIn(http, address, *home);
            return d;
        }
    }
    throw NetError(NetFailure::Refused, "Unter der Adresse „" + address.url + "“ ist kein Kalender zu finden.");
}

}  // namespace datolino::net
