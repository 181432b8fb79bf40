#pragma once
#include <atomic>
#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "net/NetCalendar.h"

namespace datolino {

// One sync of a calendar on a server at a time, on a thread of its own: the window goes on
// answering while the server is asked. What came of it is taken once Finished says so.
class NetSync : public QObject {
    Q_OBJECT
public:
    struct Outcome {
        std::optional<net::NetCalendarFolder> folder;
        std::optional<net::NetError> error;  // the server's or the connection's
        QString failure;                     // any other reason, German
    };

    explicit NetSync(QObject* parent = nullptr);
    // Waits for a sync still running: its thread writes into the cache folder.
    ~NetSync() override;

    bool busy() const { return thread_.joinable(); }
    // What syncs: net::SyncNetCalendar, or for a test a server of its own in place of the network.
    using SyncFunction = std::function<net::NetCalendarFolder(net::NetCalendarRequest, const std::filesystem::path&)>;
    void setSyncFunction(SyncFunction sync) { sync_ = std::move(sync); }
    // Starts syncing Request into its folder under CacheRoot; not while busy. The request's
    // password is wiped once the sync is done with it.
    void start(std::unique_ptr<net::NetCalendarRequest> request, std::filesystem::path cacheRoot);
    Outcome takeOutcome() { return std::move(outcome_); }

Q_SIGNALS:
    // Done of Total resources of a first read or a larger change are fetched.
    void progressed(qulonglong done, qulonglong total);
    void finished();

private:
    SyncFunction sync_ = &net::SyncNetCalendar;
    std::thread thread_;
    std::atomic<bool> stop_{false};  // the window closes: the sync ends at once
    Outcome outcome_;
};

}  // namespace datolino
