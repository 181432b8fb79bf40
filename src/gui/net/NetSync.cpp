#include "gui/net/NetSync.h"

#include <QMetaObject>

#include "core/calendars/Password.h"

namespace datolino {

NetSync::NetSync(QObject* parent) : QObject(parent) {}

NetSync::~NetSync() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

void NetSync::start(std::unique_ptr<net::NetCalendarRequest> request, std::filesystem::path cacheRoot) {
    request->options.stop = &stop_;
    request->progress = [this](std::size_t done, std::size_t total) {
        QMetaObject::invokeMethod(
            this, [this, done, total] { Q_EMIT progressed(done, total); }, Qt::QueuedConnection);
    };
    thread_ = std::thread([this, sync = sync_, request = std::move(request), cacheRoot = std::move(cacheRoot)] {
        auto outcome = std::make_shared<Outcome>();
        try {
            // A copy the sync wipes; the request's own is wiped here, so neither lingers.
            outcome->folder = sync(*request, cacheRoot);
        } catch (const net::NetError& e) {
            outcome->error = e;
        } catch (const std::bad_alloc&) {
            outcome->failure = QStringLiteral("Nicht genug Speicher.");
        } catch (const std::exception& e) {
            outcome->failure = QString::fromUtf8(e.what());
        }
        WipeSecret(request->credentials.password);
        // Dropped unheard when the window is gone by then: Qt discards the events of a deleted object.
        QMetaObject::invokeMethod(
            this,
            [this, outcome] {
                thread_.join();
                outcome_ = std::move(*outcome);
                Q_EMIT finished();
            },
            Qt::QueuedConnection);
    });
}

}  // namespace datolino
