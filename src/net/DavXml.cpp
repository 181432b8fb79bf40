/*
 * Reads WebDAV multistatus and error answers with libxml2, reached through WITH_XML, into
 * Multistatus and DavResource values. Parse is the one gate to the parser: it refuses any DOCTYPE,
 * input too long for an int and documents nested deeper than kMaxDepth, and every refusal becomes
 * a Refused NetError through Unreadable. ParseMultistatus walks the response elements and reads
 * properties, through ReadProp, only from propstat blocks with a 2xx status. Elements are matched
 * by namespace URI and local name, so whatever prefix a server uses does not matter.
 */
#include "net/DavXml.h"


#include <algorithm>
#include <memory>

#include "net/Libraries.h"
#include "net/Address.h"

namespace datolino::net {
namespace {

constexpr std::string_view kDav = "DAV:";
constexpr std::string_view kCalDav = "urn:ietf:params:xml:ns:caldav";
// Deeper than any WebDAV answer nests; the walk below stops there.
constexpr int kMaxDepth = 32;

struct DocFree {
    void operator()(xmlDoc* doc) const { WITH_XML(xmlFreeDoc)(doc); }
};
using Doc = std::unique_ptr<xmlDoc, DocFree>;

[[noreturn]] void Unreadable() {
    throw NetError(NetFailure::Refused, "Der Server hat eine unlesbare WebDAV-Antwort geschickt.");
}

// Null-safe, and an element without a namespace never matches, so an unqualified href is not read.
bool Is(const xmlNode* node, std::string_view ns, std::string_view name) {
    return node && node->type == XML_ELEMENT_NODE && node->ns && node->ns->href &&
           ns == reinterpret_cast<const char*>(node->ns->href) && name == reinterpret_cast<const char*>(node->name);
}

// Only direct text and CDATA children count; the text of nested elements is left out.
std::string Text(const xmlNode* node) {
    std::string text;
    for (const xmlNode* c = node->children; c; c = c->next) {
        if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
            if (c->content) text += reinterpret_cast<const char*>(c->content);
        }
    }
    return text;
}

std::string Trimmed(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

template <typename Fn>
void ForChildren(const xmlNode* node, Fn&& fn) {
    // A null node gives no calls, so lookups on a missing element can be chained.
    for (const xmlNode* c = node ? node->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE) fn(c);
}

const xmlNode* Child(const xmlNode* node, std::string_view ns, std::string_view name) {
    for (const xmlNode* c = node ? node->children : nullptr; c; c = c->next)
        if (Is(c, ns, name)) return c;
    return nullptr;
}

// E.g. "HTTP/1.1 404 Not Found": atoi starts after the first space and stops at the next, giving
// 404; a line without a space gives 0.
int StatusOf(const std::string& line) {
    // "HTTP/1.1 404 Not Found"
    const auto space = line.find(' ');
    if (space == std::string::npos) return 0;
    return std::atoi(line.c_str() + space + 1);
}

// True when an element lies Limit levels below Node; the recursion goes at most Limit deep,
// whatever the document's nesting.
bool Deeper(const xmlNode* node, int limit) {
    if (limit == 0) return true;
    for (const xmlNode* c = node->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && Deeper(c, limit - 1)) return true;
    return false;
}

// Whether a DOCTYPE comes before the root element (only there can it declare entities).
bool HasDoctype(std::string_view xml) {
    // A UTF-8 byte order mark at the start is skipped.
    std::size_t at = xml.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    while (at < xml.size()) {
        at = xml.find_first_not_of(" \t\r\n", at);
        if (at == std::string_view::npos) return false;
        const std::string_view rest = xml.substr(at);
        // Processing instructions and comments are stepped over; the first other markup decides,
        // so "<!" means a DOCTYPE and a root element's "<" means none.
        const std::string_view end = rest.starts_with("<?") ? "?>" : rest.starts_with("<!--") ? "-->" : "";
        if (end.empty()) return rest.starts_with("<!");
        // Searching from at + 2 keeps the opening "<?" from being read as its own end.
        const auto close = xml.find(end, at + 2);
        if (close == std::string_view::npos) return false;
        at = close + end.size();
    }
    return false;
}

Doc Parse(std::string_view xml) {
    // A WebDAV answer has no DTD; one that brings its own would only serve entity tricks.
    if (HasDoctype(xml)) Unreadable();
    // xmlReadMemory takes the length as an int.
    if (xml.size() > static_cast<std::size_t>(INT32_MAX)) Unreadable();
    // No XML_PARSE_NOENT (no entity substitution), no DTDLOAD, no HUGE (libxml2's depth and size
    // limits stay), NONET: nothing is fetched.
    Doc doc(WITH_XML(xmlReadMemory)(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr,
                          XML_PARSE_NONET | XML_PARSE_NOCDATA | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    // The depth is checked after parsing, on the tree that libxml2 built.
    if (!doc || !WITH_XML(xmlDocGetRootElement)(doc.get()) || Deeper(WITH_XML(xmlDocGetRootElement)(doc.get()), kMaxDepth))
        Unreadable();
    return doc;
}

void ReadProp(const xmlNode* prop, DavResource& r) {
    ForChildren(prop, [&](const xmlNode* p) {
        if (Is(p, kDav, "displayname")) {
            r.displayName = Trimmed(Text(p));
        } else if (Is(p, kDav, "getetag")) {
            r.etag = Trimmed(Text(p));
        } else if (Is(p, kCalDav, "calendar-data")) {
            // Calendar data is kept untrimmed, byte for byte as the server sent it.
            r.calendarData = Text(p);
        } else if (Is(p, kDav, "sync-token")) {
            r.syncToken = Trimmed(Text(p));
        } else if (Is(p, kDav, "current-user-principal")) {
            if (const xmlNode* href = Child(p, kDav, "href")) r.principal = Trimmed(Text(href));
        } else if (Is(p, kCalDav, "calendar-home-set")) {
            if (const xmlNode* href = Child(p, kDav, "href")) r.homeSet = Trimmed(Text(href));
        } else if (Is(p, kDav, "resourcetype")) {
            // A later resourcetype in another propstat overwrites both flags.
            r.collection = Child(p, kDav, "collection") != nullptr;
            r.calendar = Child(p, kCalDav, "calendar") != nullptr;
        } else if (Is(p, kCalDav, "supported-calendar-component-set")) {
            r.componentSetGiven = true;
            ForChildren(p, [&](const xmlNode* comp) {
                if (!Is(comp, kCalDav, "comp")) return;
                // xmlGetProp returns an allocated copy, which must be freed after it is copied
                // into components.
                if (xmlChar* name = WITH_XML(xmlGetProp)(comp, reinterpret_cast<const xmlChar*>("name"))) {
                    r.components.emplace_back(reinterpret_cast<const char*>(name));
                    (*WITH_XML(xmlFree))(name);  // a variable of libxml2 that holds its free function
                }
            });
        } else if (Is(p, kDav, "supported-report-set")) {
            ForChildren(p, [&](const xmlNode* supported) {
                // Child on a missing report yields null, so a supported-report without one is
                // skipped.
                if (Child(Child(supported, kDav, "report"), kDav, "sync-collection")) r.offersSyncCollection = true;
            });
        }
    });
}

}  // namespace

// A calendar that names no component set counts as holding events or tasks.
bool DavResource::HoldsEventsOrTasks() const {
    if (!calendar) return false;
    if (!componentSetGiven) return true;
    return std::any_of(components.begin(), components.end(),
                       [](const std::string& c) { return c == "VEVENT" || c == "VTODO"; });
}

Multistatus ParseMultistatus(std::string_view xml) {
    const Doc doc = Parse(xml);
    const xmlNode* root = WITH_XML(xmlDocGetRootElement)(doc.get());
    if (!Is(root, kDav, "multistatus")) Unreadable();
    Multistatus result;
    ForChildren(root, [&](const xmlNode* node) {
        // The collection's sync-token is a child of multistatus itself, beside the responses.
        if (Is(node, kDav, "sync-token")) {
            result.syncToken = Trimmed(Text(node));
            return;
        }
        if (!Is(node, kDav, "response")) return;
        DavResource r;
        ForChildren(node, [&](const xmlNode* part) {
            if (Is(part, kDav, "href")) {
                r.href = Trimmed(Text(part));
            } else if (Is(part, kDav, "status")) {
                r.status = StatusOf(Trimmed(Text(part)));
            } else if (Is(part, kDav, "propstat")) {
                const xmlNode* status = Child(part, kDav, "status");
                // A propstat without a status is read as if it said 200.
                const int code = status ? StatusOf(Trimmed(Text(status))) : 200;
                if (code >= 200 && code < 300) ReadProp(Child(part, kDav, "prop"), r);
            }
        });
        // A response without an href names no resource and is dropped.
        if (!r.href.empty()) result.responses.push_back(std::move(r));
    });
    return result;
}

// Any answer Parse refuses, such as a plain-text error body, counts as not naming an invalid sync
// token.
bool NamesInvalidSyncToken(std::string_view xml) {
    try {
        const Doc doc = Parse(xml);
        const xmlNode* root = WITH_XML(xmlDocGetRootElement)(doc.get());
        return Is(root, kDav, "error") && Child(root, kDav, "valid-sync-token");
    } catch (const NetError&) {
        return false;
    }
}

}  // namespace datolino::net
