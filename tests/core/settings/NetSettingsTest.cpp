#include <gtest/gtest.h>

#include <string>

#include "core/settings/NetSettings.h"
#include "core/settings/Settings.h"
#include "support/TestFiles.h"

namespace datolino {
namespace {

const std::string kSha(64, 'a');

TEST(NetSettings, ReadsRefreshAddressesAndCertificatesWithDefaults) {
    test::TempDir dir;
    const Settings none = ReadSettings(dir.Write("leer.ini", "[Optionen]\n"));
    EXPECT_EQ(none.RefreshMinutes, 15);
    EXPECT_TRUE(none.RecentAddresses.empty());
    EXPECT_TRUE(none.TrustedCertificates.empty());

    for (const char* bad : {"0", "1441", "bald", "-5"})
        EXPECT_EQ(ReadSettings(dir.Write("a.ini", std::string("[Optionen]\nAktualisieren=") + bad + "\n")).RefreshMinutes,
                  15)
            << bad;

    const Settings s = ReadSettings(dir.Write(
        "b.ini", "[Optionen]\nAktualisieren=5\nNetzadressen=https://a.example/dav/ anna@example.org\tkein-Ziel\t"
                 "webcal://b.example/muell.ics\nZertifikate=nas.local:8443 " +
                     kSha + ", kaputt, x:1 ABC\n"));
    EXPECT_EQ(s.RefreshMinutes, 5);
    EXPECT_EQ(s.RecentAddresses, (std::vector<RecentAddress>{{"https://a.example/dav/", "anna@example.org"},
                                                             {"webcal://b.example/muell.ics", ""}}));
    EXPECT_EQ(s.TrustedCertificates, (std::vector<TrustedCertificate>{{"nas.local:8443", kSha}}));
}

TEST(NetSettings, OptionsReadBackAndKeepTheNewestFirst) {
    std::vector<RecentAddress> recent;
    for (int i = 0; i < 10; ++i)
        recent = WithRecentAddress(recent, {"https://h" + std::to_string(i) + ".example/", i % 2 ? "u" : ""});
    recent = WithRecentAddress(recent, {"https://h5.example/", "neu"});
    ASSERT_EQ(recent.size(), kRecentAddressCount);
    EXPECT_EQ(recent.front(), (RecentAddress{"https://h5.example/", "neu"}));
    EXPECT_EQ(recent[1].address, "https://h9.example/");
    EXPECT_EQ(ParseRecentAddresses(RecentAddressesOption(recent)), recent);

    auto trusted = WithTrustedCertificate({}, {"a:443", kSha});
    trusted = WithTrustedCertificate(trusted, {"b:8443", std::string(64, '1')});
    trusted = WithTrustedCertificate(trusted, {"a:443", std::string(64, 'f')});
    EXPECT_EQ(ParseTrustedCertificates(TrustedCertificatesOption(trusted)), trusted);
    EXPECT_EQ(TrustedCertificateOf(trusted, "a:443"), std::string(64, 'f'));
    EXPECT_EQ(TrustedCertificateOf(trusted, "c:443"), "");

    std::string fingerprint = "0A:1B";
    for (int i = 0; i < 30; ++i) fingerprint += ":FF";
    EXPECT_EQ(FingerprintText("0a1b" + std::string(60, 'f')), fingerprint);
}

}  // namespace
}  // namespace datolino
