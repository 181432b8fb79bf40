#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "net/Address.h"
#include "net/HttpSession.h"
#include "net/CacheFolder.h"
#include "net/DavXml.h"

namespace datolino::net {
namespace {

TEST(Address, SchemesAreReadAsHttpOrHttps) {
    struct Case {
        const char* given;
        const char* url;
        const char* host;
        bool subscription;
    };
    for (const Case& c : {Case{"https://cloud.example.org/remote.php/dav", "https://cloud.example.org/remote.php/dav", "cloud.example.org", false},
                          Case{"webcal://schule.example.de/termine.ics", "http://schule.example.de/termine.ics", "schule.example.de", true},
                          Case{"WEBCALS://Abfall.example.de/kalender.ics", "https://Abfall.example.de/kalender.ics", "abfall.example.de", true},
                          Case{"http://127.0.0.1:5232/", "http://127.0.0.1:5232/", "127.0.0.1", false}}) {
        const Address a = ParseAddress(c.given);
        EXPECT_EQ(a.url, c.url) << c.given;
        EXPECT_EQ(a.host, c.host) << c.given;
        EXPECT_EQ(a.subscription, c.subscription) << c.given;
    }
}

TEST(Address, CredentialsInTheAddressAndOtherSchemesAreRefusedWithoutEchoingThePassword) {
    for (const char* given : {"https://anna:Geheim99@cloud.example.org/", "webcals://anna:Geheim99@example.org/x.ics",
                              "https://anna@cloud.example.org/"}) {
        try {
            ParseAddress(given);
            ADD_FAILURE() << given;
        } catch (const DatolinoError& e) {
            EXPECT_EQ(std::string(e.what()).find("Geheim99"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("--user"), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(ParseAddress("ftp://example.org/x.ics"), DatolinoError);
    EXPECT_FALSE(LooksLikeAddress("/home/anna/termine.dbdat"));
    EXPECT_TRUE(LooksLikeAddress("Webcal://example.org/x.ics"));
}

// Names from a server never leave their folder, never hide, never grow without bound.
TEST(CacheFolder, NamesFromTheServerStayOneVisibleFileInTheFolder) {
    for (const char* name : {"..", ".", "../../etc/passwd", "a/b.ics", ".hidden.ics", "", "ok\n.ics", "x\\y.ics"}) {
        const std::string safe = SafeFileName(name, ".ics");
        EXPECT_EQ(safe.find('/'), std::string::npos) << name;
        EXPECT_EQ(safe.find('\n'), std::string::npos) << name;
        EXPECT_NE(safe.front(), '.') << name;
        EXPECT_TRUE(safe.ends_with(".ics")) << name;
    }
    EXPECT_EQ(SafeFileName("termin-1.ics", ".ics"), "termin-1.ics");
    EXPECT_EQ(SafeFileName("arbeit", ""), "arbeit");
    const std::string longName(500, 'x');
    EXPECT_LE(SafeFileName(longName, ".ics").size(), 120u);
    EXPECT_NE(SafeFileName(longName + "1", ".ics"), SafeFileName(longName + "2", ".ics"));
    EXPECT_NE(SafeFileName("a/b", ".ics"), SafeFileName("a\\b", ".ics"));
}

TEST(CacheFolder, EachUserOfAnAddressHasAFolderOfItsOwn) {
    const Address a = ParseAddress("https://cloud.example.org/dav/");
    EXPECT_NE(CacheFolderFor("/c", a, "anna"), CacheFolderFor("/c", a, "bernd"));
    EXPECT_EQ(CacheFolderFor("/c", a, "anna").parent_path(), "/c");
    EXPECT_TRUE(CacheFolderFor("/c", a, "anna").filename().string().starts_with("cloud.example.org-"));
}

TEST(DavXml, PropertiesOfFailedPropstatsAndNonCalendarsAreNotTaken) {
    const Multistatus ms = ParseMultistatus(R"(<?xml version="1.0"?>
<multistatus xmlns="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav">
 <response><href>/anna/</href>
  <propstat><prop><resourcetype><collection/></resourcetype></prop><status>HTTP/1.1 200 OK</status></propstat></response>
 <response><href>/anna/arbeit/</href>
  <propstat><prop><displayname>Arbeit</displayname><resourcetype><collection/><C:calendar/></resourcetype>
   <C:supported-calendar-component-set><C:comp name="VTODO"/></C:supported-calendar-component-set>
   <supported-report-set><supported-report><report><sync-collection/></report></supported-report></supported-report-set>
  </prop><status>HTTP/1.1 200 OK</status></propstat>
  <propstat><prop><getetag>"falsch"</getetag></prop><status>HTTP/1.1 404 Not Found</status></propstat></response>
 <response><href>/anna/journal/</href>
  <propstat><prop><resourcetype><collection/><C:calendar/></resourcetype>
   <C:supported-calendar-component-set><C:comp name="VJOURNAL"/></C:supported-calendar-component-set>
  </prop><status>HTTP/1.1 200 OK</status></propstat></response>
 <response><href>/anna/arbeit/weg.ics</href><status>HTTP/1.1 404 Not Found</status></response>
 <sync-token>http://example.org/sync/7</sync-token>
</multistatus>)");
    ASSERT_EQ(ms.responses.size(), 4u);
    EXPECT_FALSE(ms.responses[0].HoldsEventsOrTasks());
    EXPECT_TRUE(ms.responses[1].HoldsEventsOrTasks());
    EXPECT_EQ(ms.responses[1].displayName, "Arbeit");
    EXPECT_TRUE(ms.responses[1].offersSyncCollection);
    EXPECT_FALSE(ms.responses[1].etag.has_value());
    EXPECT_FALSE(ms.responses[2].HoldsEventsOrTasks());
    EXPECT_EQ(ms.responses[3].status, 404);
    EXPECT_EQ(ms.syncToken, "http://example.org/sync/7");
}

TEST(DavXml, ADoctypeIsRefusedAndAnInvalidSyncTokenIsRecognised) {
    EXPECT_THROW(ParseMultistatus("<?xml version=\"1.0\"?><!-- x --><!DOCTYPE m [<!ENTITY a \"b\">]><m/>"), NetError);
    EXPECT_THROW(ParseMultistatus("<multistatus xmlns=\"DAV:\"><response>"), NetError);
    // A DOCTYPE inside calendar data (an HTML description) is text, not a DTD.
    const Multistatus ms = ParseMultistatus(
        "<d:multistatus xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\"><d:response><d:href>/a.ics</d:href>"
        "<d:propstat><d:prop><c:calendar-data><![CDATA[BEGIN:VCALENDAR\nX-ALT-DESC:<!DOCTYPE html>\nEND:VCALENDAR\n]]>"
        "</c:calendar-data></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response></d:multistatus>");
    ASSERT_EQ(ms.responses.size(), 1u);
    EXPECT_NE(ms.responses[0].calendarData->find("<!DOCTYPE html>"), std::string::npos);
    EXPECT_TRUE(NamesInvalidSyncToken("<D:error xmlns:D=\"DAV:\"><D:valid-sync-token/></D:error>"));
    EXPECT_FALSE(NamesInvalidSyncToken("<D:error xmlns:D=\"DAV:\"><D:need-privileges/></D:error>"));
}

// A window that closes ends its sync at once, also while the server keeps silent: not after the
// 30 s a stalled transfer is given.
TEST(HttpSession, AStopEndsARequestToASilentServerAtOnce) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&where), sizeof where), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    socklen_t length = sizeof where;
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&where), &length), 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(where.sin_port)) + "/kalender.ics";

    std::atomic<bool> stop{false};
    // The server takes the connection, says nothing, and then the window closes.
    std::thread silent([&] {
        const int connection = accept(listener, nullptr, nullptr);
        stop = true;
        char buffer[4096];
        while (connection >= 0 && read(connection, buffer, sizeof buffer) > 0) {
        }
        if (connection >= 0) close(connection);
    });
    NetOptions options;
    options.stop = &stop;
    HttpSession http(ParseAddress(url), {}, options);
    const auto started = std::chrono::steady_clock::now();
    try {
        http.Send("GET", url, {});
        ADD_FAILURE() << "a stopped request answered";
    } catch (const NetError& e) {
        EXPECT_EQ(e.Kind(), NetFailure::Offline) << e.what();
        EXPECT_NE(std::string(e.what()).find("abgebrochen"), std::string::npos) << e.what();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    silent.join();
    close(listener);
}

}  // namespace
}  // namespace datolino::net
