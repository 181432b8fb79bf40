#pragma once
#include <curl/curl.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

namespace datolino::net {

// libcurl and libxml2 with the dozens of libraries they bring (TLS, Kerberos, LDAP, ...) are
// loaded when a calendar on a server is first opened, not when the program starts: opening a
// file stays as fast and as small as in a program without a network layer.

struct CurlLibrary {
    decltype(&curl_global_init) global_init;
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_easy_reset) easy_reset;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_perform) easy_perform;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_slist_append) slist_append;
    decltype(&curl_slist_free_all) slist_free_all;
    decltype(&curl_free) free;
    decltype(&curl_url) url;
    decltype(&curl_url_cleanup) url_cleanup;
    decltype(&curl_url_get) url_get;
    decltype(&curl_url_set) url_set;
};

struct XmlLibrary {
    decltype(&xmlInitParser) InitParser;
    decltype(&xmlReadMemory) ReadMemory;
    decltype(&xmlDocGetRootElement) DocGetRootElement;
    decltype(&xmlGetProp) GetProp;
    decltype(&xmlFreeDoc) FreeDoc;
    xmlFreeFunc Free;  // a variable in libxml2, read once it is loaded
};

// The loaded library, on first use; throws NetError (German) when it is missing.
const CurlLibrary& Curl();
const XmlLibrary& Xml();

// Any further function of a library loaded on first use: OpenSSL's come with libcurl, GLib's with
// libsecret.
enum class Library { Curl, Secret };
// Whether Library can be loaded; never throws.
bool CanLoad(Library library);
// Name's address in Library (or a library it brings); throws NetError when missing.
void* LoadedSymbol(Library library, const char* name);

// DATOLINO_LOADED(Library::Curl, SSL_CTX_set_verify)(ctx, ...): the function, looked up once at
// its place of call, typed as its declaration in the library's header.
#define DATOLINO_LOADED(library, function)                                                                   \
    ([] {                                                                                                     \
        static const auto loaded = reinterpret_cast<decltype(&function)>(                                     \
            ::datolino::net::LoadedSymbol(library, #function));                                               \
        return loaded;                                                                                        \
    }())
#define WITH_CURL(function) DATOLINO_LOADED(::datolino::net::Library::Curl, function)
#define WITH_SECRET(function) DATOLINO_LOADED(::datolino::net::Library::Secret, function)

}  // namespace datolino::net
