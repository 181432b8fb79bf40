/*
 * Drives opening and refreshing a calendar on a server, one NetSync at a time. Three optional
 * Targets hold the state: current_ is shown, pending_ is being opened, queued_ waits for the
 * running sync, and a newer open replaces it. running_ tells finished whether the outcome goes to
 * finishOpen or finishRefresh. A successful open moves pending_ into current_, records the address
 * and the password choice, opens the cache folder through open_ and starts the refresh timer. Most
 * paths end with syncFinished; restarts after a trusted certificate or a queued address do not,
 * nor does a refresh that ends after close.
 */
#include "gui/net/NetCalendarSource.h"

#include <QMessageBox>

#include "core/calendars/Password.h"
#include "core/settings/NetSettings.h"
#include "gui/look/QtText.h"
#include "gui/net/NetOpenDialog.h"
#include "gui/session/WindowSession.h"
#include "net/Address.h"
#include "net/CacheFolder.h"
#include "net/SecretStore.h"

namespace datolino {
namespace {

// No is the default button, so Enter declines.
bool Ask(QWidget* parent, const QString& question) {
    return QMessageBox::question(parent, QStringLiteral("Datolino"), question, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace

// Each copy of a Target, in current_, pending_ or queued_, wipes its own password when it is
// destroyed.
NetCalendarSource::Target::~Target() { WipeSecret(password); }

NetCalendarSource::NetCalendarSource(WindowSession& session, QWidget* window,
                                     std::function<void(const QString& folder)> open,
                                     NoteLine showNote)
    : session_(session),
      window_(window),
      open_(std::move(open)),
      showNote_(std::move(showNote)),
      sync_(new NetSync(this)) {
    // Every RefreshMinutes from the last sync on; a turn that finds a sync running is skipped.
    refreshTimer_.setObjectName(QStringLiteral("netRefreshTimer"));
    // As a child with an object name, the timer can be found through findChild.
    refreshTimer_.setParent(this);
    // The timer passes false, so its refreshes never put the certificate question.
    connect(&refreshTimer_, &QTimer::timeout, this, [this] { refresh(false); });
    connect(sync_, &NetSync::finished, this, &NetCalendarSource::finished);
    connect(sync_, &NetSync::progressed, this, &NetCalendarSource::showProgress);
}

NetCalendarSource::~NetCalendarSource() = default;

void NetCalendarSource::openFromDialog(const QString& address) {
    NetOpenDialog dialog(session_.options().RecentAddresses, window_);
    if (!address.isEmpty()) dialog.presetAddress(address);
    const bool ok = dialog.exec() == QDialog::Accepted;
    // The taken password is wiped at the end of this scope, whether or not the dialog was
    // accepted; open gets its own copy by value.
    struct Wiped {
        std::string text;
        ~Wiped() { WipeSecret(text); }
    } password{dialog.takePassword()};
    if (ok) open(dialog.address(), dialog.user(), password.text, dialog.rememberPassword());
}

void NetCalendarSource::open(const QString& address, const QString& user, std::string password,
                             bool rememberPassword) {
    Target target;
    // Copied, not moved: a short string's bytes would stay behind in the moved-from one.
    target.password = password;
    WipeSecret(password);
    target.address = address.trimmed();
    target.user = user.trimmed().toStdString();
    target.remember = rememberPassword;
    // host is shown to the user; server is the key under which trusted certificates are looked up
    // and stored.
    const net::Address parsed = net::ParseAddress(target.address.toStdString());
    target.host = parsed.host;
    target.server = net::ServerOf(parsed);
    // A fingerprint trusted earlier for this server goes with every request for the target.
    target.trustedSha256 = TrustedCertificateOf(session_.options().TrustedCertificates, target.server);
    // Only http with a user asks; declining returns before any state changes, so the calendar
    // shown stays.
    if (parsed.scheme == "http" && !target.user.empty()) {
        if (!Ask(window_, QStringLiteral("Der Server „%1“ wird unverschlüsselt (http) angesprochen: Benutzer und "
                                         "Passwort wären auf dem Weg lesbar.\n\nTrotzdem anmelden?")
                              .arg(Q(target.host))))
            return;
        target.allowHttp = true;
    }
    // Only the newest address asked for during a sync is kept; finished starts it and drops that
    // sync's outcome.
    if (sync_->busy()) {
        queued_ = std::move(target);
        return;
    }
    pending_ = std::move(target);
    start(Purpose::Open);
}

void NetCalendarSource::refresh(bool asked) {
    // Needs an open calendar; a turn that finds a sync running is dropped.
    if (!current_ || sync_->busy()) return;
    start(asked ? Purpose::AskedRefresh : Purpose::Refresh);
}

void NetCalendarSource::close() {
    // Closing twice, or with nothing open, emits nothing.
    if (!current_ && folder_.isEmpty()) return;
    refreshTimer_.stop();
    current_.reset();
    folder_.clear();
    showNote_({}, {}, {});
    Q_EMIT openChanged(false);
}

bool NetCalendarSource::shows(const QString& file) const { return current_ && !file.isEmpty() && file == folder_; }

QString NetCalendarSource::name() const {
    if (!current_) return {};
    return current_->user.empty() ? Q(current_->host) : Q(current_->user) + QStringLiteral(" @ ") + Q(current_->host);
}

QString NetCalendarSource::host() const { return current_ ? Q(current_->host) : QString(); }

void NetCalendarSource::start(Purpose purpose) {
    std::filesystem::path cacheRoot;
    try {
        cacheRoot = net::CacheRoot();
    } catch (const std::exception& e) {
        // No sync can start: said as its failure would be.
        if (purpose == Purpose::Open) {
            // The failed open leaves nothing behind; a refresh keeps current_ and only shows the
            // note.
            pending_.reset();
            session_.showMessage(QString::fromUtf8(e.what()));
        } else {
            showNote_(QStringLiteral("Aktualisieren fehlgeschlagen"), {}, QString::fromUtf8(e.what()));
        }
        Q_EMIT syncFinished();
        return;
    }
    // Precondition: pending_ is set for Open, current_ for either refresh.
    const Target& target = purpose == Purpose::Open ? *pending_ : *current_;
    // Kept so showProgress and finished know which Target and which ending apply.
    running_ = purpose;
    auto request = std::make_unique<net::NetCalendarRequest>();
    request->address = target.address.toStdString();
    request->credentials.user = target.user;
    // NetSync wipes the request's password once its sync is done.
    request->credentials.password = target.password;
    request->options.allowHttp = target.allowHttp;
    request->options.trustedCertificateSha256 = target.trustedSha256;
    showNote_(QStringLiteral("Synchronisiere mit %1 …").arg(Q(target.host)), QStringLiteral("Synchronisiere …"), {});
    sync_->start(std::move(request), std::move(cacheRoot));
}

void NetCalendarSource::showProgress(qulonglong done, qulonglong total) {
    // Progress arriving after its target was dropped, for example after close, is ignored.
    const Target* target = running_ == Purpose::Open ? (pending_ ? &*pending_ : nullptr) : (current_ ? &*current_ : nullptr);
    if (!target) return;
    showNote_(QStringLiteral("Synchronisiere mit %1: %2 von %3").arg(Q(target->host)).arg(done).arg(total),
              QStringLiteral("Synchronisiere: %1/%2").arg(done).arg(total), {});
    Q_EMIT progressed(done, total);
}

void NetCalendarSource::showOutcomeNote(const net::NetCalendarFolder& synced) {
    if (!synced.fromCache) {
        showNote_({}, {}, {});
        return;
    }
    // "Server nicht erreichbar – Stand von 14:05", where the line is short "Nicht erreichbar, Stand 14:05".
    const QString note = Q(synced.note);
    const qsizetype stand = note.indexOf(QStringLiteral("Stand von "));
    // 10 is the length of the searched prefix, so brief keeps only the time after it; a note
    // without it is used as it is.
    const QString brief = stand < 0 ? note : QStringLiteral("Nicht erreichbar, Stand ") + note.mid(stand + 10);
    showNote_(note, brief, Q(synced.reason));
}

void NetCalendarSource::finished() {
    // Taken even when discarded below, so no outcome lingers into the next sync.
    NetSync::Outcome outcome = sync_->takeOutcome();
    if (queued_) {
        // A newer address was asked for meanwhile: what came of the older one is not shown.
        pending_ = std::move(queued_);
        // A moved-from optional still holds a value, so it must be reset to read as empty later;
        // the same holds for pending_ after the move below.
        queued_.reset();
        start(Purpose::Open);
        return;
    }
    if (running_ == Purpose::Open)
        finishOpen(outcome);
    else
        finishRefresh(outcome, running_ == Purpose::AskedRefresh);
}

bool NetCalendarSource::confirmCertificate(const std::string& server, const std::string& sha256) {
    const QString question =
        QStringLiteral("Das Zertifikat des Servers „%1“ lässt sich nicht prüfen. Vertrauen Sie ihm nur, wenn Sie "
                       "seinen Fingerabdruck von anderer Seite kennen.\n\nSHA-256-Fingerabdruck:\n%2\n\n"
                       "Diesem Zertifikat vertrauen?")
            .arg(Q(server), Q(FingerprintText(sha256)));
    if (!Ask(window_, question)) return false;
    session_.guarded([&] { session_.keepTrustedCertificate({server, sha256}); });
    return true;
}

void NetCalendarSource::finishOpen(NetSync::Outcome& outcome) {
    // A fingerprint in the error means the certificate could not be verified; once trusted, the
    // open restarts with it and no syncFinished is emitted yet.
    const bool certificateAsked = outcome.error && !outcome.error->CertificateSha256().empty();
    if (certificateAsked && confirmCertificate(outcome.error->Server(), outcome.error->CertificateSha256())) {
        pending_->trustedSha256 = outcome.error->CertificateSha256();
        start(Purpose::Open);
        return;
    }
    if (!outcome.folder) {
        showNote_({}, {}, {});
        // current_ is untouched, so the calendar shown before stays shown.
        pending_.reset();
        // A certificate the user did not trust needs no word more.
        if (!certificateAsked)
            session_.showMessage(outcome.error ? QString::fromUtf8(outcome.error->what()) : outcome.failure);
        Q_EMIT syncFinished();
        return;
    }
    current_ = std::move(pending_);
    pending_.reset();
    folder_ = FromPath(outcome.folder->folder);
    const Target& opened = *current_;
    session_.guarded([&] { session_.keepRecentAddress({opened.address.toStdString(), opened.user}); });
    if (!opened.user.empty()) {
        const std::string address = opened.address.toStdString();
        // The secret store is changed only for accounts with a user, and in both directions:
        // remembered or forgotten.
        if (opened.remember)
            net::RememberPassword(address, opened.user, opened.password);
        else
            net::ForgetPassword(address, opened.user);
    }
    open_(folder_);
    // If current_ was reset while open_ ran, the open ends here without a note, timer or
    // openChanged.
    if (!current_) {  // the cache folder did not open
        Q_EMIT syncFinished();
        return;
    }
    showOutcomeNote(*outcome.folder);
    // Minutes to milliseconds: RefreshMinutes 15 gives 900000; the interval counts from this
    // sync's end.
    refreshTimer_.start(session_.options().RefreshMinutes * 60 * 1000);
    Q_EMIT openChanged(true);
    Q_EMIT syncFinished();
}

void NetCalendarSource::finishRefresh(NetSync::Outcome& outcome, bool asked) {
    // Closed during the sync: nothing is shown, the timer stays stopped, and no syncFinished is
    // emitted.
    if (!current_) return;  // closed meanwhile
    if (outcome.folder) {
        showOutcomeNote(*outcome.folder);
    } else if (outcome.error && outcome.error->Kind() == net::NetFailure::AuthRefused) {
        showNote_(QStringLiteral("Anmeldung abgelehnt"), {}, QString::fromUtf8(outcome.error->what()));
    } else if (outcome.error && asked && !outcome.error->CertificateSha256().empty() &&
               confirmCertificate(outcome.error->Server(), outcome.error->CertificateSha256())) {
        current_->trustedSha256 = outcome.error->CertificateSha256();
        start(Purpose::AskedRefresh);
        return;
    } else {
        showNote_(QStringLiteral("Aktualisieren fehlgeschlagen"), {},
                  outcome.error ? QString::fromUtf8(outcome.error->what()) : outcome.failure);
    }
    // Restarted after every refresh outcome except a certificate restart, so a failing server is
    // retried next turn.
    refreshTimer_.start(session_.options().RefreshMinutes * 60 * 1000);
    Q_EMIT syncFinished();
}

}  // namespace datolino
