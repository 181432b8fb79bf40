#pragma once
#include <curl/curl.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

namespace datolino::net {

// libcurl, libxml2 and libsecret with the dozens of libraries they bring (TLS, Kerberos, LDAP,
// GLib, ...) are loaded when a calendar on a server is first opened, not when the program starts:
// opening a file stays as fast and as small as in a program without a network layer.
enum class Library { Curl, Xml, Secret };

// Name's address in Library or in a library it brings (OpenSSL comes with libcurl, GLib with
// libsecret), the library loaded and set up on first use; throws NetError (German) when missing.
void* LoadedSymbol(Library library, const char* name);

}  // namespace datolino::net

// DATOLINO_LOADED(Library::Curl, curl_easy_init)(): the function, looked up once at its place of
// call, typed as its declaration in the library's header.
#define DATOLINO_LOADED(library, function)                                                          \
    ([] {                                                                                            \
        static const auto loaded =                                                                   \
            reinterpret_cast<decltype(&function)>(::datolino::net::LoadedSymbol(library, #function)); \
        return loaded;                                                                               \
    }())
#define WITH_CURL(function) DATOLINO_LOADED(::datolino::net::Library::Curl, function)
#define WITH_XML(function) DATOLINO_LOADED(::datolino::net::Library::Xml, function)
#define WITH_SECRET(function) DATOLINO_LOADED(::datolino::net::Library::Secret, function)
