#include "net/Libraries.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

#include "net/Address.h"

namespace datolino::net {
namespace {

[[noreturn]] void Missing(const char* library, const char* what) {
    throw NetError(NetFailure::Refused, std::string("Die Bibliothek ") + library +
                                            " fehlt oder ist unvollständig (" + what +
                                            "); ohne sie lassen sich keine Kalender im Netz öffnen.");
}

void* Open(const char* soname) {
    // RTLD_LOCAL: its symbols stay out of the program's namespace.
    void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) Missing(soname, dlerror());
    return handle;
}

template <typename Fn>
void Find(void* handle, const char* soname, const char* name, Fn& fn) {
    fn = reinterpret_cast<Fn>(dlsym(handle, name));
    if (!fn) Missing(soname, name);
}

void* CurlHandle() {
    static void* handle = Open("libcurl.so.4");
    return handle;
}

}  // namespace

void* LoadedSymbol(Library library, const char* name) {
    void* handle = nullptr;
    const char* so = nullptr;
    if (library == Library::Curl) {
        Curl();
        so = "libcurl.so.4";
        handle = CurlHandle();
    } else {
        static void* secret = Open("libsecret-1.so.0");
        so = "libsecret-1.so.0";
        handle = secret;
    }
    // dlsym on a library's handle also finds what the libraries it brought define.
    void* symbol = handle ? dlsym(handle, name) : nullptr;
    if (!symbol) Missing(so, name);
    return symbol;
}

bool CanLoad(Library library) {
    try {
        LoadedSymbol(library, library == Library::Curl ? "curl_easy_init" : "secret_service_open");
        return true;
    } catch (const NetError&) {
        return false;
    }
}

const CurlLibrary& Curl() {
    static CurlLibrary curl;
    static std::once_flag loaded;
    std::call_once(loaded, [] {
        constexpr const char* so = "libcurl.so.4";
        void* h = CurlHandle();
        Find(h, so, "curl_global_init", curl.global_init);
        Find(h, so, "curl_easy_init", curl.easy_init);
        Find(h, so, "curl_easy_cleanup", curl.easy_cleanup);
        Find(h, so, "curl_easy_reset", curl.easy_reset);
        Find(h, so, "curl_easy_setopt", curl.easy_setopt);
        Find(h, so, "curl_easy_perform", curl.easy_perform);
        Find(h, so, "curl_easy_getinfo", curl.easy_getinfo);
        Find(h, so, "curl_slist_append", curl.slist_append);
        Find(h, so, "curl_slist_free_all", curl.slist_free_all);
        Find(h, so, "curl_free", curl.free);
        Find(h, so, "curl_url", curl.url);
        Find(h, so, "curl_url_cleanup", curl.url_cleanup);
        Find(h, so, "curl_url_get", curl.url_get);
        Find(h, so, "curl_url_set", curl.url_set);
        curl.global_init(CURL_GLOBAL_DEFAULT);
    });
    return curl;
}

const XmlLibrary& Xml() {
    static XmlLibrary xml;
    static std::once_flag loaded;
    std::call_once(loaded, [] {
        constexpr const char* so = "libxml2.so.2";
        void* h = Open(so);
        Find(h, so, "xmlInitParser", xml.InitParser);
        Find(h, so, "xmlReadMemory", xml.ReadMemory);
        Find(h, so, "xmlDocGetRootElement", xml.DocGetRootElement);
        Find(h, so, "xmlGetProp", xml.GetProp);
        Find(h, so, "xmlFreeDoc", xml.FreeDoc);
        xmlFreeFunc* free = nullptr;
        Find(h, so, "xmlFree", free);
        xml.Free = *free;
        xml.InitParser();
    });
    return xml;
}

}  // namespace datolino::net
