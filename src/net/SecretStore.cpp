#include "net/SecretStore.h"

#include <libsecret/secret.h>

#include <functional>

#include "net/Address.h"
#include "net/Libraries.h"

namespace datolino::net {
namespace {

// Reaching the Secret Service, or learning that there is none, takes a moment; a service that
// hangs must not hold the program up longer than this.
constexpr guint kConnectSeconds = 5;
// A locked keyring asks the user for its password: time for that, but not forever.
constexpr guint kOperationSeconds = 120;

const SecretSchema* Schema() {
    static const SecretSchema schema = [] {
        SecretSchema s{};
        s.name = "de.datolino.Kalenderadresse";
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0] = {"address", SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[1] = {"user", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return s;
    }();
    return &schema;
}

// One asynchronous call of libsecret: what cancels it, and its result once it finished.
struct Call {
    GCancellable* cancellable = WITH_SECRET(g_cancellable_new)();
    GAsyncResult* result = nullptr;
    ~Call() {
        if (result) WITH_SECRET(g_object_unref)(result);
        WITH_SECRET(g_object_unref)(cancellable);
    }
};

void OnDone(GObject*, GAsyncResult* result, gpointer data) {
    static_cast<Call*>(data)->result = static_cast<GAsyncResult*>(WITH_SECRET(g_object_ref)(result));
}

gboolean OnTimeout(gpointer data) {
    WITH_SECRET(g_cancellable_cancel)(static_cast<GCancellable*>(data));
    return G_SOURCE_REMOVE;
}

// Runs Start (a call of libsecret, given the cancellable, the callback and its data) in a main loop
// of its own until it finishes, cancelled after Seconds; returns what Finish reads from its result.
template <typename Finish>
auto Bounded(guint seconds, const std::function<void(GCancellable*, GAsyncReadyCallback, gpointer)>& start,
             Finish finish) {
    GMainContext* context = WITH_SECRET(g_main_context_new)();
    WITH_SECRET(g_main_context_push_thread_default)(context);
    Call call;
    GSource* timer = WITH_SECRET(g_timeout_source_new_seconds)(seconds);
    WITH_SECRET(g_source_set_callback)(timer, OnTimeout, call.cancellable, nullptr);
    WITH_SECRET(g_source_attach)(timer, context);
    start(call.cancellable, OnDone, &call);
    // A cancelled call still finishes, with an error, so the loop always ends.
    while (!call.result) WITH_SECRET(g_main_context_iteration)(context, TRUE);
    WITH_SECRET(g_source_destroy)(timer);
    WITH_SECRET(g_source_unref)(timer);
    auto value = finish(call.result);
    // Whatever the call left queued in this loop runs before the loop goes.
    while (WITH_SECRET(g_main_context_iteration)(context, FALSE)) {
    }
    WITH_SECRET(g_main_context_pop_thread_default)(context);
    WITH_SECRET(g_main_context_unref)(context);
    return value;
}

// A connection of its own to the Secret Service, or null when there is none.
SecretService* OpenService() {
    return Bounded(
        kConnectSeconds,
        [](GCancellable* cancellable, GAsyncReadyCallback done, gpointer data) {
            WITH_SECRET(secret_service_open)
            (WITH_SECRET(secret_service_get_type)(), nullptr, SECRET_SERVICE_OPEN_SESSION, cancellable, done, data);
        },
        [](GAsyncResult* result) {
            GError* error = nullptr;
            SecretService* service = WITH_SECRET(secret_service_open_finish)(result, &error);
            WITH_SECRET(g_clear_error)(&error);
            return service;
        });
}

// The address as it is sent, so that the window and the command line, which may be given it in
// other spellings (webcals:// for https://), find the same password; else as given.
std::string KeptAddress(const std::string& address) {
    try {
        return ParseAddress(address).url;
    } catch (const DatolinoError&) {
        return address;
    }
}

std::string HostOf(const std::string& address) {
    try {
        return ParseAddress(address).host;
    } catch (const DatolinoError&) {
        return address;
    }
}

// Runs Use with a connection to the Secret Service and the attributes of Address and User; Fallback
// without a Secret Service.
template <typename Result, typename Use>
Result WithService(const std::string& address, const std::string& user, Result fallback, Use use) {
    SecretService* service = OpenService();
    if (!service) return fallback;
    GHashTable* attributes = WITH_SECRET(secret_attributes_build)(Schema(), "address", KeptAddress(address).c_str(),
                                                                  "user", user.c_str(), nullptr);
    Result result = attributes ? use(service, attributes) : fallback;
    if (attributes) WITH_SECRET(g_hash_table_unref)(attributes);
    WITH_SECRET(g_object_unref)(service);
    return result;
}

}  // namespace

std::optional<std::string> RememberedPassword(const std::string& address, const std::string& user) try {
    return WithService(address, user, std::optional<std::string>(), [](SecretService* service, GHashTable* attributes) {
        SecretValue* value = Bounded(
            kOperationSeconds,
            [&](GCancellable* cancellable, GAsyncReadyCallback done, gpointer data) {
                WITH_SECRET(secret_service_lookup)(service, Schema(), attributes, cancellable, done, data);
            },
            [&](GAsyncResult* result) {
                GError* error = nullptr;
                SecretValue* found = WITH_SECRET(secret_service_lookup_finish)(service, result, &error);
                WITH_SECRET(g_clear_error)(&error);
                return found;
            });
        if (!value) return std::optional<std::string>();
        gsize length = 0;
        const gchar* bytes = WITH_SECRET(secret_value_get)(value, &length);
        std::optional<std::string> password(std::in_place, bytes, length);
        WITH_SECRET(secret_value_unref)(value);
        return password;
    });
} catch (...) {
    return std::nullopt;  // out of memory: as if nothing were kept
}

bool RememberPassword(const std::string& address, const std::string& user, const std::string& password) try {
    return WithService(address, user, false, [&](SecretService* service, GHashTable* attributes) {
        const std::string label = "Datolino: " + user + " @ " + HostOf(address);
        SecretValue* value =
            WITH_SECRET(secret_value_new)(password.data(), static_cast<gssize>(password.size()), "text/plain");
        const bool stored = Bounded(
            kOperationSeconds,
            [&](GCancellable* cancellable, GAsyncReadyCallback done, gpointer data) {
                WITH_SECRET(secret_service_store)
                (service, Schema(), attributes, SECRET_COLLECTION_DEFAULT, label.c_str(), value, cancellable, done,
                 data);
            },
            [&](GAsyncResult* result) {
                GError* error = nullptr;
                const bool ok = WITH_SECRET(secret_service_store_finish)(service, result, &error);
                WITH_SECRET(g_clear_error)(&error);
                return ok;
            });
        WITH_SECRET(secret_value_unref)(value);
        return stored;
    });
} catch (...) {
    return false;
}

void ForgetPassword(const std::string& address, const std::string& user) try {
    WithService(address, user, false, [](SecretService* service, GHashTable* attributes) {
        return Bounded(
            kOperationSeconds,
            [&](GCancellable* cancellable, GAsyncReadyCallback done, gpointer data) {
                WITH_SECRET(secret_service_clear)(service, Schema(), attributes, cancellable, done, data);
            },
            [&](GAsyncResult* result) {
                GError* error = nullptr;
                const bool cleared = WITH_SECRET(secret_service_clear_finish)(service, result, &error);
                WITH_SECRET(g_clear_error)(&error);
                return cleared;
            });
    });
} catch (...) {
}

}  // namespace datolino::net
