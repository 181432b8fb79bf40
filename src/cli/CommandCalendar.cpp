/*
 * Opens the calendar a command works on. The address overload rejects network-only options for a
 * plain file. For an address, it syncs it into a cache folder and hands that folder to the file
 * overload. The file overload opens the file with the user's password key, unlocks named calendars
 * from password lines on the input and narrows the selection by --calendars. ProgramDir,
 * UserSettings and RegionOption supply the program folder, the settings and the region number the
 * commands use.
 */
#include "cli/CommandCalendar.h"

#include <cstdlib>
#include <istream>
#include <optional>
#include <ostream>
#include <system_error>

#include "core/calendars/Password.h"
#include "core/holidays/Regions.h"
#include "core/text/Fields.h"
#include "core/text/StrictInt.h"
#include "net/Address.h"
#include "net/CacheFolder.h"
#include "net/NetCalendar.h"
#include "net/SecretStore.h"

namespace datolino::cli {

std::filesystem::path ProgramDir() {
    std::error_code ec;
    // /proc/self/exe is the Linux link to the running executable; on error an empty path is
    // returned instead of throwing.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

Settings UserSettings() { return ReadSettings(PrepareSettingsPath()); }

int RegionOption(const Args& args, const Settings& settings) {
    const std::string* text = args.Last("--region");
    // --region overrides the settings, and when it is repeated the last one counts.
    return text ? ParseNumberArg(*text, 0, kRegionCount - 1, "N") : settings.Bundesland;
}

CommandCalendar OpenCommandCalendar(const std::string& file, const Args& args, std::istream& in, std::ostream& err) {
    Settings settings = UserSettings();
    CommandCalendar session{settings, OpenedCalendar::Open(file, settings.PasswordKey)};

    // One input line is read per --unlock in option order, so the password lines must follow the
    // order of the names.
    for (const std::string& name : args.All("--unlock")) {
        std::string typed;
        std::getline(in, typed);
        // A trailing carriage return from a CRLF line is dropped before the password is checked.
        if (!typed.empty() && typed.back() == '\r') typed.pop_back();
        // A calendar that is not protected needs no password; its line is read all the same.
        const bool right = session.calendar.Unlock(name, typed);
        // The typed text is wiped right after the check, whether it was right or wrong.
        WipeSecret(typed);
        // A wrong password is only reported; opening goes on with that calendar still locked.
        if (!right) err << "Falsches Passwort\n";
    }

    if (const std::string* list = args.Last("--calendars")) {
        std::vector<std::string> wanted;
        // The list is split at commas, so "A,B" selects calendars A and B.
        SplitFields(',', *list, CountFields(',', *list), [&](std::string_view n) { wanted.emplace_back(n); });
        session.calendar.SelectByName(wanted);
    }
    return session;
}

CommandCalendar OpenCommandCalendar(const std::string& fileOrAddress, const Args& args, Io& io) {
    if (!net::LooksLikeAddress(fileOrAddress)) {
        // These options apply only to an address, so a plain file given with any of them is a
        // usage error.
        for (const char* option : {"--user", "--offline", "--allow-http"})
            if (args.Has(option)) throw UsageError(std::string(option) + " gilt nur für eine Kalenderadresse.");
        return OpenCommandCalendar(fileOrAddress, args, io.in, io.err);
    }
    net::NetCalendarRequest request;
    request.address = fileOrAddress;
    request.offline = args.Has("--offline");
    request.options.allowHttp = args.Has("--allow-http");
    // Tests and slow links set how long a silent server is waited for.
    if (const char* seconds = std::getenv("DATOLINO_NET_TIMEOUT")) {
        // Only a strictly parsed positive whole number is used, and it sets both the connect and
        // the stall wait; any other value keeps the defaults.
        if (const auto value = StrToIntStrict(seconds); value && *value > 0) {
            request.options.connectSeconds = *value;
            request.options.stallSeconds = *value;
        }
    }
    // Only the window stores a confirmed certificate, after the user compared its fingerprint.
    request.options.trustedCertificateSha256 =
        TrustedCertificateOf(UserSettings().TrustedCertificates, net::ServerOf(net::ParseAddress(fileOrAddress)));
    if (const std::string* user = args.Last("--user")) {
        request.credentials.user = *user;
        // The password line is read here, before the file overload reads any --unlock lines, so it
        // must come first on the input.
        if (std::getline(io.in, request.credentials.password)) {
            if (!request.credentials.password.empty() && request.credentials.password.back() == '\r')
                request.credentials.password.pop_back();
        } else if (!request.offline) {
            // No line on stdin: the password the window kept for this address and user, if any.
            if (std::optional<std::string> kept = net::RememberedPassword(fileOrAddress, *user)) {
                // The kept password is copied into the request and then wiped.
                request.credentials.password.assign(*kept);
                WipeSecret(*kept);
            }
        }
    }
    net::NetCalendarFolder opened;
    try {
        opened = net::SyncNetCalendar(std::move(request), net::CacheRoot());
    } catch (const net::NetError& e) {
        // Only an error that carries a certificate fingerprint is rewrapped; every other NetError
        // is rethrown as it is.
        if (e.CertificateSha256().empty()) throw;
        // The new message adds the fingerprint text, and WithCertificate keeps the server and
        // fingerprint on the new error.
        throw net::NetError(e.Kind(), std::string(e.what()) + "\nFingerabdruck (SHA-256) des Zertifikats von " +
                                          e.Server() + ":\n" + FingerprintText(e.CertificateSha256()) +
                                          "\nStimmt er mit dem überein, den der Betreiber des Servers nennt, lässt sich "
                                          "das Zertifikat im Fenster von Datolino bestätigen.")
            .WithCertificate(e.Server(), e.CertificateSha256());
    }
    // With --offline the cache is what was asked for. Only a fallback to the cache that was not
    // asked for is reported and sets servedFromCache, which RunCli turns into exit status 4.
    if (opened.fromCache && !args.Has("--offline")) {
        if (!opened.reason.empty()) io.err << opened.reason << '\n';
        io.err << opened.note << '\n';
        io.servedFromCache = true;
    }
    // The cache folder is opened like a plain file, with the same --unlock and --calendars
    // handling.
    return OpenCommandCalendar(opened.folder.string(), args, io.in, io.err);
}

}  // namespace datolino::cli
