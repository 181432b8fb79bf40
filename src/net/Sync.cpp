#include "net/Sync.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "core/icalendar/read/ContentLine.h"
#include "core/icalendar/read/IcsText.h"
#include "core/machine/BothCores.h"
#include "net/CacheFolder.h"
#include "net/DavRequest.h"
#include "net/DavXml.h"
#include "net/Discovery.h"

namespace datolino::net {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t kMultigetBatch = 200;

// Every member with its data in one answer, the cheapest full read a CalDAV server offers.
const std::string kCalendarQuery =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<c:calendar-query xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">"
    "<d:prop><d:getetag/><c:calendar-data/></d:prop>"
    "<c:filter><c:comp-filter name=\"VCALENDAR\"/></c:filter></c:calendar-query>";

const std::string kEtagProps =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<d:propfind xmlns:d=\"DAV:\"><d:prop><d:resourcetype/><d:getetag/></d:prop></d:propfind>";

std::string XmlEscaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

// The same collection whether its href ends in '/' or not.
std::string WithoutSlash(std::string url) {
    while (url.size() > 1 && url.back() == '/') url.pop_back();
    return url;
}

// The X-WR-CALNAME of a calendar's text, unescaped; empty when it has none.
std::string CalendarNameIn(std::string text) {
    text.resize(UnfoldContentLines(text.data(), text.size()));
    std::string_view rest(text);
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (EqualsNoCase(ContentLineName(line), "BEGIN") && line.size() > 6 && !EqualsNoCase(line.substr(6), "VCALENDAR"))
            break;  // the calendar's own properties come before its first component
        if (const auto split = SplitContentLine(line); split && EqualsNoCase(split->name, "X-WR-CALNAME"))
            return UnescapeIcsText(split->value);
    }
    return {};
}

std::string OneLine(std::string name) {
    for (char& c : name)
        if (c == '\n' || c == '\r') c = ' ';
    return name;
}

void WriteDisplayName(const fs::path& folder, const std::string& name) {
    const fs::path file = folder / "displayname";
    const std::string text = OneLine(name) + "\n";
    std::error_code error;
    if (fs::exists(file, error)) {
        std::FILE* in = std::fopen(file.c_str(), "re");
        std::string old;
        if (in) {
            char buffer[512];
            std::size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) old.append(buffer, n);
            std::fclose(in);
        }
        if (old == text) return;
    }
    WriteCacheFile(file, text);
}

class FolderLock {
public:
    explicit FolderLock(const fs::path& folder) {
        fd_ = ::open((folder / kLockFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ >= 0) ::flock(fd_, LOCK_EX);
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_ = -1;
};

// What the cache knows of one calendar: its resources by file name, with their address and ETag.
struct Known {
    std::map<std::string, std::pair<std::string, std::string>> items;  // file -> (url, etag)
    std::map<std::string, std::string> fileOfUrl;
    std::string token;
};

Known ReadKnown(const fs::path& folder, const std::string& url) {
    Known known;
    const StateFile state = ReadStateFile(folder / kStateFileName);
    const std::string* stored = state.Get("url");
    if (!stored || *stored != url) return known;  // another collection under the same name: start over
    if (const std::string* token = state.Get("token")) known.token = *token;
    for (const auto& [key, value] : state.values) {
        if (!key.starts_with("item:")) continue;
        const auto newline = value.find('\n');
        if (newline == std::string::npos) continue;
        const std::string file = key.substr(5);
        if (file != SafeFileName(file, ".ics")) continue;  // a state file tampered with names no path outside
        known.items[file] = {value.substr(0, newline), value.substr(newline + 1)};
        known.fileOfUrl[value.substr(0, newline)] = file;
    }
    return known;
}

void WriteKnown(const fs::path& folder, const std::string& url, const Known& known) {
    StateFile state;
    state.Set("url", url);
    state.Set("token", known.token);
    for (const auto& [file, item] : known.items) state.values.emplace("item:" + file, item.first + "\n" + item.second);
    FlushFileSystem(folder);
    WriteStateFile(folder / kStateFileName, state);
}

// How far a sync is, for the window's note line on a first read of a large account: told by the
// thread that asks the server and by the one that writes a calendar's files.
class Progress {
public:
    explicit Progress(const SyncProgress& report) : report_(report) {}
    void Expect(std::size_t resources) {
        if (resources > 0) Tell(done_.load(), total_ += resources);
    }
    void Done(std::size_t resources) {
        if (resources > 0) Tell(done_ += resources, total_.load());
    }

private:
    void Tell(std::size_t done, std::size_t total) const {
        if (report_) report_(std::min(done, total), total);
    }
    const SyncProgress& report_;
    std::atomic<std::size_t> done_{0};
    std::atomic<std::size_t> total_{0};
};

class CollectionSync {
public:
    CollectionSync(HttpSession& http, const Address& address, const Collection& collection, const fs::path& folder,
                   Progress& progress)
        : http_(http), address_(address), c_(collection), folder_(folder), writeTo_(folder), progress_(progress) {}

    const SyncCounts& Counts() const { return counts_; }

    // Brings the calendar's folder to the server's state. A calendar read whole hands back the
    // writing of its files and state, which needs no request and may go on beside the next
    // calendar's; otherwise nothing is left to do.
    std::function<void()> Run() {
        MakePrivateFolder(folder_);
        known_ = ReadKnown(folder_, c_.url);
        // A calendar new to the cache comes in one answer; its sync token with the next sync, as a
        // server such as Radicale reckons a token over every member, which costs it as much again.
        if (known_.items.empty() && known_.token.empty()) {
            if (std::optional<Multistatus> whole = ReadWhole()) {
                std::vector<std::string> withoutData;
                std::size_t withData = 0;
                for (const DavResource& r : whole->responses) {
                    if (!IsMember(r, ResolveUrl(c_.url, r.href))) continue;
                    if (r.calendarData)
                        ++withData;
                    else if (r.status != 404 && r.status != 410)
                        withoutData.push_back(r.href);
                }
                progress_.Expect(withData + withoutData.size());
                Stage();
                const auto members = std::make_shared<const Multistatus>(std::move(*whole));
                if (withoutData.empty())
                    return [this, members] {
                        StoreWhole(*members);
                        Finish();
                    };
                StoreWhole(*members);
                FetchInBatches(withoutData);
                Finish();
                return {};
            }
        }
        std::vector<DavResource> listed;
        bool complete = true;  // the listing names every member: the others are gone
        if (c_.offersSyncCollection || !known_.token.empty()) {
            std::optional<Multistatus> answer = SyncReport(known_.token);
            if (!answer && !known_.token.empty()) {
                known_.token.clear();
                answer = SyncReport(known_.token);
            }
            if (answer) {
                complete = known_.token.empty();
                listed = std::move(answer->responses);
                known_.token = answer->syncToken;
            }
        }
        if (listed.empty() && known_.token.empty()) {
            listed = EtagListing();
            known_.token.clear();
            complete = true;
        }
        std::set<std::string> present;
        std::vector<std::string> toFetch;
        for (const DavResource& r : listed) {
            const std::string url = ResolveUrl(c_.url, r.href);
            if (!IsMember(r, url)) continue;
            if (r.status == 404 || r.status == 410) {
                Remove(url);
                continue;
            }
            present.insert(url);
            const auto file = known_.fileOfUrl.find(url);
            std::error_code error;
            if (file != known_.fileOfUrl.end() && r.etag && !r.etag->empty() &&
                known_.items[file->second].second == *r.etag && fs::is_regular_file(folder_ / file->second, error))
                continue;
            toFetch.push_back(r.href);
        }
        if (complete) {
            std::vector<std::string> gone;
            for (const auto& [url, file] : known_.fileOfUrl)
                if (!present.count(url)) gone.push_back(url);
            for (const std::string& url : gone) Remove(url);
        }
        progress_.Expect(toFetch.size());
        FetchInBatches(toFetch);
        Finish();
        return {};
    }

private:
    bool IsMember(const DavResource& r, const std::string& url) const {
        return WithoutSlash(url) != WithoutSlash(c_.url) && !r.href.ends_with('/') && !r.collection;
    }

    // Every member by calendar-query; nothing when the server answers it with no multistatus.
    std::optional<Multistatus> ReadWhole() {
        const HttpResponse r = http_.Send("REPORT", c_.url, {kXmlType, "Depth: 1"}, kCalendarQuery);
        if (r.status == 401) Failed(address_, r);
        if (r.status != 207) return std::nullopt;  // listed and fetched member by member instead
        return ParseMultistatus(r.body);
    }

    void StoreWhole(const Multistatus& whole) {
        std::size_t stored = 0;
        for (const DavResource& r : whole.responses) {
            const std::string url = ResolveUrl(c_.url, r.href);
            if (IsMember(r, url) && r.calendarData) {
                Store(url, *r.calendarData, r.etag.value_or(""));
                ++stored;
            }
        }
        progress_.Done(stored);
    }

    // A calendar read whole goes to a staging folder first (see MakeStagingFolder).
    void Stage() {
        writeTo_ = MakeStagingFolder(folder_);
        staged_ = true;
    }

    void Finish() {
        WriteDisplayName(writeTo_, c_.name);
        WriteKnown(writeTo_, c_.url, known_);
        if (!staged_) return;
        PlaceStagingFolder(writeTo_, folder_);
        writeTo_ = folder_;
        staged_ = false;
    }

    void FetchInBatches(const std::vector<std::string>& hrefs) {
        for (std::size_t from = 0; from < hrefs.size(); from += kMultigetBatch) {
            const std::size_t to = std::min(from + kMultigetBatch, hrefs.size());
            Fetch(std::vector<std::string>(hrefs.begin() + static_cast<std::ptrdiff_t>(from),
                                           hrefs.begin() + static_cast<std::ptrdiff_t>(to)));
            progress_.Done(to - from);
        }
    }

    // A sync-collection answer from Token on; nothing when the server does not know the token.
    std::optional<Multistatus> SyncReport(const std::string& token) {
        const std::string body =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<d:sync-collection xmlns:d=\"DAV:\"><d:sync-token>" + XmlEscaped(token) +
            "</d:sync-token><d:sync-level>1</d:sync-level><d:prop><d:getetag/></d:prop></d:sync-collection>";
        const HttpResponse r = http_.Send("REPORT", c_.url, {kXmlType, "Depth: 0"}, body);
        if (r.status == 401) Failed(address_, r);
        if (r.status == 207) return ParseMultistatus(r.body);
        if ((r.status == 403 || r.status == 409) && NamesInvalidSyncToken(r.body)) return std::nullopt;
        // Any refusal of a stored token is taken as its end (Xandikos answers an unknown one with 500):
        // once more from the start, then by ETags.
        if (!token.empty()) return std::nullopt;
        ThrowOnAuthOrServerError(address_, r);
        return Multistatus{};  // no sync-collection here after all: the ETags tell
    }

    std::vector<DavResource> EtagListing() {
        const HttpResponse r = http_.Send("PROPFIND", c_.url, {kXmlType, "Depth: 1"}, kEtagProps);
        if (r.status != 207) Failed(address_, r);
        return ParseMultistatus(r.body).responses;
    }

    void Fetch(const std::vector<std::string>& hrefs) {
        std::string body =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<c:calendar-multiget xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">"
            "<d:prop><d:getetag/><c:calendar-data/></d:prop>";
        for (const std::string& href : hrefs) body += "<d:href>" + XmlEscaped(href) + "</d:href>";
        body += "</c:calendar-multiget>";
        const HttpResponse r = http_.Send("REPORT", c_.url, {kXmlType, "Depth: 1"}, body);
        ThrowOnAuthOrServerError(address_, r);
        if (r.status != 207) {
            // A server without calendar-multiget: one GET a resource.
            for (const std::string& href : hrefs) FetchOne(href);
            return;
        }
        for (const DavResource& resource : ParseMultistatus(r.body).responses) {
            const std::string url = ResolveUrl(c_.url, resource.href);
            if (!resource.calendarData) {
                // Gone between the listing and now: it is gone from the cache too.
                if (resource.status == 404 || resource.status == 410) Remove(url);
                continue;
            }
            Store(url, *resource.calendarData, resource.etag.value_or(""));
        }
    }

    void FetchOne(const std::string& href) {
        const std::string url = ResolveUrl(c_.url, href);
        const HttpResponse r = http_.Send("GET", url, {});
        ThrowOnAuthOrServerError(address_, r);
        if (r.status == 404 || r.status == 410) Remove(url);
        else if (r.status == 200) Store(url, r.body, r.etag);
    }

    void Store(const std::string& url, const std::string& text, const std::string& etag) {
        // A resource that is no calendar would stop the whole folder from opening.
        if (!IsICalendarText(text)) return;
        std::string file;
        if (const auto known = known_.fileOfUrl.find(url); known != known_.fileOfUrl.end()) {
            file = known->second;
        } else {
            file = SafeFileName(LastPathPart(url), ".ics");
            if (known_.items.count(file)) file = SafeFileName("_" + LastPathPart(url) + "_" + url, ".ics");
        }
        if (staged_)
            WriteStagedCacheFile(writeTo_ / file, text);
        else
            WriteCacheFile(writeTo_ / file, text);
        known_.items[file] = {url, etag};
        known_.fileOfUrl[url] = file;
        ++counts_.written;
    }

    void Remove(const std::string& url) {
        const auto it = known_.fileOfUrl.find(url);
        if (it == known_.fileOfUrl.end()) return;
        std::error_code error;
        fs::remove(folder_ / it->second, error);
        known_.items.erase(it->second);
        known_.fileOfUrl.erase(it);
        ++counts_.removed;
    }

    HttpSession& http_;
    const Address& address_;
    const Collection& c_;
    fs::path folder_;
    fs::path writeTo_;     // the folder Store writes to: folder_, or while staged one beside the cache
    bool staged_ = false;  // a calendar read whole, not yet in place
    SyncCounts counts_;
    Progress& progress_;
    Known known_;
};

void StoreSubscription(const Address& address, const HttpResponse& get, const fs::path& folder, StateFile& root,
                       SyncCounts& counts) {
    std::string part = LastPathPart(address.path);
    if (part.empty()) part = address.host;
    std::string folderName = part;
    if (folderName.size() > 4 && EqualsNoCase(std::string_view(folderName).substr(folderName.size() - 4), ".ics"))
        folderName.resize(folderName.size() - 4);
    const fs::path calendar = folder / SafeFileName(folderName, "");
    MakePrivateFolder(calendar);
    ++counts.calendars;
    if (get.status == 304) return;  // unchanged since the last time
    if (!IsICalendarText(get.body))
        throw NetError(NetFailure::Refused, "Unter der Adresse „" + address.url + "“ liegt kein Kalender (iCalendar).");
    const std::string name = CalendarNameIn(get.body);
    WriteCacheFile(calendar / SafeFileName(part, ".ics"), get.body);
    WriteDisplayName(calendar, name.empty() ? folderName : name);
    ++counts.written;
    root.Set("etag", get.etag);
    root.Set("last-modified", get.lastModified);
    root.Set("calendar", calendar.filename().string());
}

// Sub-folders of calendars the server no longer has (only those the sync made).
std::size_t RemoveVanished(const fs::path& folder, const std::set<std::string>& keep) {
    std::size_t removed = 0;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (!entry.is_directory(error) || keep.count(entry.path().filename().string())) continue;
        if (!fs::exists(entry.path() / kStateFileName, error) && !fs::exists(entry.path() / "displayname", error)) continue;
        fs::remove_all(entry.path(), error);
        ++removed;
    }
    return removed;
}

}  // namespace

SyncCounts SyncIntoFolder(HttpSession& http, const Address& address, const fs::path& folder,
                          const SyncProgress& progress) {
    MakePrivateFolder(folder);
    const FolderLock lock(folder);
    SyncCounts counts;
    StateFile root = ReadStateFile(folder / kStateFileName);
    const std::string* kind = root.Get("kind");
    std::set<std::string> keep;

    if (address.subscription || (kind && *kind == "subscription")) {
        std::vector<std::string> headers;
        std::error_code error;
        const std::string* calendar = root.Get("calendar");
        // Asked conditionally only while the cached copy is there to fall back on.
        if (calendar && fs::is_directory(folder / *calendar, error)) {
            if (const std::string* etag = root.Get("etag"); etag && !etag->empty()) headers.push_back("If-None-Match: " + *etag);
            if (const std::string* since = root.Get("last-modified"); since && !since->empty())
                headers.push_back("If-Modified-Since: " + *since);
        }
        const HttpResponse get = http.Send("GET", address.url, headers);
        if (get.status != 200 && get.status != 304) Failed(address, get);
        StoreSubscription(address, get, folder, root, counts);
        root.Set("kind", "subscription");
        if (const std::string* c = root.Get("calendar")) keep.insert(*c);
    } else {
        Discovered d = Discover(http, address);
        if (d.subscription) {
            StoreSubscription(address, *d.subscription, folder, root, counts);
            root.Set("kind", "subscription");
            if (const std::string* c = root.Get("calendar")) keep.insert(*c);
        } else {
            if (d.calendars.empty())
                throw NetError(NetFailure::Refused, "Unter der Adresse „" + address.url + "“ ist kein Kalender zu finden.");
            root.Set("kind", "caldav");
            std::vector<std::unique_ptr<CollectionSync>> syncs;
            Progress tally(progress);
            // A calendar's files written while the server makes the next one's answer.
            std::function<void()> writing;
            for (const Collection& c : d.calendars) {
                const std::string name = SafeFileName(LastPathPart(c.url), "");
                if (!keep.insert(name).second) continue;
                CollectionSync& sync =
                    *syncs.emplace_back(std::make_unique<CollectionSync>(http, address, c, folder / name, tally));
                std::function<void()> next;
                if (writing)
                    OnBothCoresOrAlone([&] { next = sync.Run(); }, writing, [&] {
                        writing();
                        next = sync.Run();
                    });
                else
                    next = sync.Run();
                writing = std::move(next);
                ++counts.calendars;
            }
            if (writing) writing();
            for (const auto& sync : syncs) {
                counts.written += sync->Counts().written;
                counts.removed += sync->Counts().removed;
            }
        }
    }
    counts.removed += RemoveVanished(folder, keep);
    WriteDisplayName(folder, address.host);
    root.Set("synced", std::to_string(static_cast<long long>(std::time(nullptr))));
    FlushFileSystem(folder);
    WriteStateFile(folder / kStateFileName, root);
    return counts;
}

}  // namespace datolino::net
