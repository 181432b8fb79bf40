#pragma once
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>

#include "gui/net/NetSync.h"

class QWidget;

namespace datolino {

class WindowSession;

// The calendar on a server the window shows: opened from its address (the dialog, the questions
// about plain http and an unverified certificate), synced into its cache folder off the window's
// thread, and synced again every RefreshMinutes and on request. The cache folder opens as any
// calendar folder; what a later sync changes there the live reload shows.
class NetCalendarSource : public QObject {
    Q_OBJECT
public:
    // Open opens a folder through the window's open path; ShowNote puts what the server said on
    // the note line (an empty note removes it), in full and in short, details in its tooltip.
    using NoteLine = std::function<void(const QString& note, const QString& brief, const QString& details)>;
    NetCalendarSource(WindowSession& session, QWidget* window, std::function<void(const QString& folder)> open,
                      NoteLine showNote);
    ~NetCalendarSource() override;

    // Datei → "Kalender im Netz öffnen..."; with an Address (given to the program) started at it.
    void openFromDialog(const QString& address = {});
    // Syncs Address as User and opens it once synced; the calendar shown stays until then. Throws
    // DatolinoError for an address that is none. Password is wiped.
    void open(const QString& address, const QString& user, std::string password, bool rememberPassword);
    // Syncs the calendar shown again; a sync still running is not doubled. Asked (F5) it may put a
    // question; the timer's never does.
    void refresh(bool asked = true);
    // Forgets the calendar on a server (another file is shown): no more syncs, its password wiped.
    void close();

    // Whether File is the cache folder of the calendar on a server that is open.
    bool shows(const QString& file) const;
    bool isOpen() const { return current_.has_value(); }
    // The account for the title: "anna @ cloud.example", or the host alone.
    QString name() const;
    // The server's host, for an export's suggested name.
    QString host() const;

Q_SIGNALS:
    void openChanged(bool open);
    // A sync ended and its outcome is shown (tests wait for it).
    void syncFinished();
    void progressed(qulonglong done, qulonglong total);

private:
    // An address as whom, and how it may be reached.
    struct Target {
        QString address;
        std::string host;
        std::string server;  // "host:port", as certificates are confirmed for
        std::string user;
        std::string password;  // kept while the calendar is open, for the next sync
        bool remember = false;
        bool allowHttp = false;
        std::string trustedSha256;
        Target() = default;
        Target(const Target&) = default;
        Target& operator=(const Target&) = default;
        ~Target();
    };
    enum class Purpose { Open, Refresh, AskedRefresh };

    void start(Purpose purpose);
    void finished();
    void finishOpen(NetSync::Outcome& outcome);
    void finishRefresh(NetSync::Outcome& outcome, bool asked);
    // Whether the user trusts the certificate Sha256 of Server; stored when so.
    bool confirmCertificate(const std::string& server, const std::string& sha256);
    void showProgress(qulonglong done, qulonglong total);
    void showOutcomeNote(const net::NetCalendarFolder& synced);

    WindowSession& session_;
    QWidget* window_;
    std::function<void(const QString&)> open_;
    NoteLine showNote_;
    NetSync* sync_;
    QTimer refreshTimer_;
    std::optional<Target> current_;  // shown
    std::optional<Target> pending_;  // being opened
    std::optional<Target> queued_;   // asked for while another sync ran
    Purpose running_ = Purpose::Refresh;
    QString folder_;
};

}  // namespace datolino
