// What a calendar server sends back, as hostile as it likes: the body of a WebDAV multistatus
// answer and of an error answer, and the addresses (hrefs, redirects) that the answers name.
// Besides crashes it checks that a refused answer is always a NetError, which the sync reports,
// never another exception.
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "net/Address.h"
#include "net/DavXml.h"

using namespace datolino;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view input = fuzz::AsText(data, size);
    const std::string_view rest = input.substr(1);
    if (input[0] % 2 == 0) {
        try {
            const net::Multistatus answer = net::ParseMultistatus(rest);
            for (const net::DavResource& r : answer.responses) {
                if (r.calendar && !r.componentSetGiven) FUZZ_CHECK(r.HoldsEventsOrTasks());
                if (!r.calendar) FUZZ_CHECK(!r.HoldsEventsOrTasks());
            }
        } catch (const net::NetError&) {
        }
        (void)net::NamesInvalidSyncToken(rest);
        return 0;
    }
    // "base\nhref": an answer's href resolved against the address asked.
    const std::size_t cut = std::min(rest.find('\n'), rest.size());
    const std::string base(rest.substr(0, cut));
    const std::string href(rest.substr(std::min(cut + 1, rest.size())));
    try {
        const net::Address address = net::ParseAddress(base);
        FUZZ_CHECK(address.scheme == "http" || address.scheme == "https");
        FUZZ_CHECK(!address.host.empty() && !address.path.empty());
        const std::string resolved = net::ResolveUrl(address.url, href);
        if (!resolved.empty()) (void)net::SplitUrl(resolved);
    } catch (const DatolinoError&) {
    }
    (void)net::LastPathPart(href);
    return 0;
}
