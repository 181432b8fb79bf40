#include "net/Libraries.h"

#include <dlfcn.h>

#include <string>

#include "net/Address.h"

namespace datolino::net {
namespace {

struct Loaded {
    const char* soname;
    void* handle;
};

[[noreturn]] void Missing(const char* library, const char* what) {
    throw NetError(NetFailure::Refused, std::string("Die Bibliothek ") + library +
                                            " fehlt oder ist unvollständig (" + what +
                                            "); ohne sie lassen sich keine Kalender im Netz öffnen.");
}

void* Find(const Loaded& library, const char* name) {
    // dlsym on a library's handle also finds what the libraries it brought define.
    void* symbol = dlsym(library.handle, name);
    if (!symbol) Missing(library.soname, name);
    return symbol;
}

// Loads Soname and sets it up with its function Init (a function of no arguments, or null).
Loaded Open(const char* soname, void (*init)(const Loaded&)) {
    // RTLD_LOCAL: its symbols stay out of the program's namespace.
    const Loaded library{soname, dlopen(soname, RTLD_NOW | RTLD_LOCAL)};
    if (!library.handle) Missing(soname, dlerror());
    if (init) init(library);
    return library;
}

// A static's initialiser runs once, and again after one that threw: a library that is missing now
// may be installed before the next calendar on a server is opened.
const Loaded& Of(Library library) {
    switch (library) {
    case Library::Curl: {
        static const Loaded curl = Open("libcurl.so.4", [](const Loaded& l) {
            reinterpret_cast<decltype(&curl_global_init)>(Find(l, "curl_global_init"))(CURL_GLOBAL_DEFAULT);
        });
        return curl;
    }
    case Library::Xml: {
        static const Loaded xml = Open("libxml2.so.2", [](const Loaded& l) {
            reinterpret_cast<decltype(&xmlInitParser)>(Find(l, "xmlInitParser"))();
        });
        return xml;
    }
    case Library::Secret:
        break;
    }
    static const Loaded secret = Open("libsecret-1.so.0", nullptr);
    return secret;
}

}  // namespace

void* LoadedSymbol(Library library, const char* name) { return Find(Of(library), name); }

}  // namespace datolino::net
