#include <gtest/gtest.h>

#include <QAccessible>
#include <QDir>
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <mutex>

#include "core/version/Version.h"
#include "gui/look/QtText.h"
#include "gui/net/NetCalendarSource.h"
#include "gui/net/NetOpenDialog.h"
#include "gui/net/NetSync.h"
#include "net/Address.h"
#include "gui/support/GuiTest.h"
#include "support/TestFiles.h"

namespace datolino::test {
namespace {

using Events = std::vector<std::pair<std::string, std::string>>;  // day (YYYYMMDD), subject

std::string Calendar(const Events& events) {
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nX-WR-CALNAME:Schule\r\n";
    for (const auto& [day, subject] : events)
        text += "BEGIN:VEVENT\r\nUID:" + day + "@test\r\nDTSTART;VALUE=DATE:" + day + "\r\nSUMMARY:" + subject +
                "\r\nEND:VEVENT\r\n";
    return text + "END:VCALENDAR\r\n";
}

// Calendars published on 127.0.0.1 by the test, served on the window's thread while the sync runs
// on its own: the events as one subscription (GET /schule.ics) and as a CalDAV calendar of one
// resource an event (/dav/schule/), as much of CalDAV as a sync by ETags asks. With a login set
// it wants that Basic login.
class CalendarServer {
public:
    CalendarServer() {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString subscription() const { return QStringLiteral("webcal://127.0.0.1:%1/schule.ics").arg(server_.serverPort()); }
    QString caldav() const { return QStringLiteral("http://127.0.0.1:%1/dav/schule/").arg(server_.serverPort()); }
    void publish(Events events) { events_ = std::move(events); }
    void wantLogin(const QByteArray& userAndPassword) { login_ = "Basic " + userAndPassword.toBase64(); }
    void stop() { server_.close(); }
    int requests() const { return requests_; }

private:
    void read(QTcpSocket* socket) {
        QByteArray& request = pending_[socket];
        request += socket->readAll();
        const qsizetype headerEnd = request.indexOf("\r\n\r\n");
        if (headerEnd < 0) return;
        QByteArray authorization, depth;
        qsizetype length = 0;
        for (const QByteArray& line : request.left(headerEnd).split('\n')) {
            const QByteArray lower = line.toLower();
            if (lower.startsWith("authorization:")) authorization = line.mid(14).trimmed();
            if (lower.startsWith("depth:")) depth = line.mid(6).trimmed();
            if (lower.startsWith("content-length:")) length = line.mid(15).trimmed().toLongLong();
        }
        if (request.size() < headerEnd + 4 + length) return;
        const QList<QByteArray> first = request.left(request.indexOf('\r')).split(' ');
        pending_.remove(socket);
        ++requests_;
        if (!login_.isEmpty() && authorization != login_)
            socket->write("HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"Schule\"\r\n"
                          "Content-Length: 0\r\nConnection: close\r\n\r\n");
        else if (first.value(1) == "/schule.ics")
            Answer(socket, "200 OK", "text/calendar; charset=utf-8", Calendar(events_));
        else if (first.value(0) == "PROPFIND" && depth == "0")
            Answer(socket, "207 Multi-Status", kXml, Multistatus(Response("", "<d:resourcetype><d:collection/><c:calendar/>"
                                                                              "</d:resourcetype>")));
        else if (first.value(0) == "PROPFIND")
            Answer(socket, "207 Multi-Status", kXml, Multistatus(Resources(false)));
        else if (first.value(0) == "REPORT")
            Answer(socket, "207 Multi-Status", kXml, Multistatus(Resources(true)));
        else
            Answer(socket, "404 Not Found", "text/plain", "");
        socket->disconnectFromHost();
    }
    static void Answer(QTcpSocket* socket, const char* status, const char* type, const std::string& body) {
        socket->write(QByteArray("HTTP/1.1 ") + status + "\r\nContent-Type: " + type + "\r\nContent-Length: " +
                      QByteArray::number(qsizetype(body.size())) + "\r\nConnection: close\r\n\r\n" +
                      QByteArray::fromStdString(body));
    }
    static std::string Response(const std::string& name, const std::string& props) {
        return "<d:response><d:href>/dav/schule/" + name + "</d:href><d:propstat><d:prop>" + props +
               "</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>";
    }
    static std::string Multistatus(const std::string& responses) {
        return "<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">" +
               responses + "</d:multistatus>";
    }
    std::string Resources(bool withData) const {
        std::string responses;
        for (const auto& [day, subject] : events_) {
            const std::string etag = "<d:getetag>\"" + day + subject + "\"</d:getetag>";
            responses += Response(day + ".ics", withData ? etag + "<c:calendar-data>" + Calendar({{day, subject}}) +
                                                               "</c:calendar-data>"
                                                         : etag);
        }
        return responses;
    }

    static constexpr const char* kXml = "application/xml; charset=utf-8";
    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> pending_;
    Events events_;
    QByteArray login_;
    int requests_ = 0;
};

// The cache folder of the test's own, set before the window exists.
struct CacheHome {
    CacheHome() { setenv("XDG_CACHE_HOME", dir.path().c_str(), 1); }
    ~CacheHome() { unsetenv("XDG_CACHE_HOME"); }
    TempDir dir;
};

class NetCalendarWindowTest : public ::testing::Test {
protected:
    NetCalendarWindowTest() {
        server.publish({{"20261214", "Elternabend"}});
        f.window->resize(480, 640);  // the notes in full
    }
    bool WaitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 10000); }
    // Waits for the sync that Act starts.
    bool Synced(const std::function<void()>& act) {
        bool finished = false;
        const auto connection = QObject::connect(&f.window->netCalendar(), &NetCalendarSource::syncFinished,
                                                 [&finished] { finished = true; });
        act();
        const bool ok = WaitFor([&] { return finished; });
        QObject::disconnect(connection);
        return ok;
    }
    QString Entry(Day day) {
        return CellText(f.Grid("yearList"), day.DayOfYear() - 1, YearListModel::EntryColumn).trimmed();
    }
    QString Note() { return f.Label("reloadNote")->isVisible() ? f.Label("reloadNote")->text().trimmed() : QString(); }
    QAction* Refresh() { return f.Child<QAction>("refreshAction"); }
    void PressF5() {
        // The window is the active one again once the dialog is closed, as on a desktop.
        f.window->activateWindow();
        ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == f.window.get(); }));
        QTest::keyClick(f.window.get(), Qt::Key_F5);
    }
    static void Answer(QWidget* box, QMessageBox::StandardButton button) {
        qobject_cast<QMessageBox*>(box)->button(button)->click();
    }

    CacheHome cache;
    CalendarServer server;
    MainWindowFixture f;
};

TEST_F(NetCalendarWindowTest, TheDialogOffersTheLastAddressesWithTheirUsersEveryControlNamed) {
    NetOpenDialog dialog({{"https://cloud.example/dav/", "anna"}, {"webcals://schule.example/plan.ics", ""}}, f.window.get());
    auto* address = Find<QComboBox>(&dialog, "addressBox");
    auto* user = Find<QLineEdit>(&dialog, "userEdit");
    auto* password = Find<QLineEdit>(&dialog, "passwordEdit");
    auto* ok = Find<QPushButton>(&dialog, "okButton");
    ASSERT_EQ(address->count(), 2);
    EXPECT_TRUE(address->isEditable());
    EXPECT_EQ(dialog.address(), QStringLiteral("https://cloud.example/dav/"));
    EXPECT_EQ(user->text(), QStringLiteral("anna"));
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    address->setCurrentIndex(1);
    EXPECT_EQ(user->text(), QString());
    EXPECT_EQ(Find<QPushButton>(&dialog, "cancelButton")->text(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(ok->text(), QStringLiteral("&Ok"));
    EXPECT_TRUE(ok->isEnabled());
    // An address given to the program starts the dialog at it: a known one with its user.
    dialog.presetAddress(QStringLiteral("https://cloud.example/dav/"));
    EXPECT_EQ(user->text(), QStringLiteral("anna"));
    dialog.presetAddress(QStringLiteral("https://neu.example/"));
    EXPECT_EQ(dialog.address(), QStringLiteral("https://neu.example/"));
    EXPECT_EQ(user->text(), QString());
    address->setEditText(QString());
    EXPECT_FALSE(ok->isEnabled());
    password->setText(QStringLiteral("Geheim"));
    EXPECT_EQ(dialog.takePassword(), "Geheim");
    EXPECT_EQ(password->text(), QString());

    // Each control a screen reader reaches says what it is, and Tab reaches them all in order.
    dialog.show();
    QStringList chain;
    QWidget* w = address;
    do {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << w->objectName().toStdString();
        chain << w->objectName();
        w = w->nextInFocusChain();
        while (w->focusProxy() || !(w->focusPolicy() & Qt::TabFocus)) w = w->nextInFocusChain();
    } while (w != address && chain.size() < 10);
    EXPECT_EQ(chain, (QStringList{"addressBox", "userEdit", "passwordEdit", "rememberBox", "okButton", "cancelButton"}));
}

TEST_F(NetCalendarWindowTest, AnAddressOpensItsCalendarF5BringsTheChangeAndAStoppedServerLeavesTheCache) {
    QAction* open = f.Child<QAction>("openNetAction");
    EXPECT_EQ(open->text(), QStringLiteral("&Kalender im Netz öffnen..."));
    EXPECT_FALSE(Refresh()->isEnabled());
    ASSERT_TRUE(Synced([&] {
        WhenModal("datolino::NetOpenDialog", [&](QWidget* dialog) {
            Find<QComboBox>(dialog, "addressBox")->setEditText(server.subscription());
            Find<QPushButton>(dialog, "okButton")->click();
        });
        open->trigger();
    }));
    ASSERT_TRUE(f.messages.isEmpty()) << f.messages.join('\n').toStdString();
    EXPECT_EQ(Entry(Day(2026, 12, 14)), QStringLiteral("Elternabend"));
    EXPECT_EQ(f.window->windowTitle(), QStringLiteral("127.0.0.1 – Datolino Pocket ") + Q(ProgramVersion()));
    // Exports are named for the server and start at home, not in the cache folder.
    EXPECT_EQ(f.session().shownName(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(f.session().exportBaseName(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(f.session().exportStartFolder(), QDir::homePath());
    EXPECT_EQ(Note(), QString());
    EXPECT_TRUE(Refresh()->isEnabled());
    EXPECT_EQ(Refresh()->shortcut().toString(QKeySequence::NativeText), QStringLiteral("F5"));
    const Settings kept = ReadSettings(f.dir.path() / "Datolino.ini");
    EXPECT_EQ(kept.RecentAddresses, (std::vector<RecentAddress>{{server.subscription().toStdString(), ""}}));

    // What the server changed arrives with F5 through the live reload.
    server.publish({{"20261214", "Elternabend"}, {"20261215", "Zeugnisse"}});
    ASSERT_TRUE(Synced([&] { PressF5(); }));
    ASSERT_TRUE(WaitFor([&] { return Entry(Day(2026, 12, 15)) == QStringLiteral("Zeugnisse"); }));

    // The timer syncs on its own, every 15 minutes (set to a moment here).
    auto* timer = f.window->netCalendar().findChild<QTimer*>(QStringLiteral("netRefreshTimer"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 15 * 60 * 1000);
    server.publish({{"20261214", "Elternabend"}, {"20261215", "Zeugnisse"}, {"20261216", "Weihnachtsfeier"}});
    ASSERT_TRUE(Synced([&] { timer->start(1); }));
    ASSERT_TRUE(WaitFor([&] { return Entry(Day(2026, 12, 16)) == QStringLiteral("Weihnachtsfeier"); }));
    EXPECT_EQ(timer->interval(), 15 * 60 * 1000);

    server.stop();
    ASSERT_TRUE(Synced([&] { PressF5(); }));
    EXPECT_TRUE(Note().startsWith(QStringLiteral("Server nicht erreichbar – Stand von "))) << Note().toStdString();
    EXPECT_EQ(Entry(Day(2026, 12, 15)), QStringLiteral("Zeugnisse"));
    EXPECT_TRUE(f.messages.isEmpty()) << f.messages.join('\n').toStdString();

    // Another file is no calendar on a server: nothing to bring up to date, its own name in the title.
    f.Open(AppointmentText("", "", RecordLine({{3, "16.12.2026"}, {10, "Zahnarzt"}})));
    EXPECT_FALSE(Refresh()->isEnabled());
    EXPECT_EQ(Note(), QString());
    EXPECT_TRUE(f.window->windowTitle().startsWith(QStringLiteral("t.dbdat – ")));
    EXPECT_EQ(f.session().exportBaseName(), QStringLiteral("t"));
}

TEST_F(NetCalendarWindowTest, APasswordGoesOverPlainHttpOnlyWhenConfirmedAndARefusedLoginKeepsTheCache) {
    server.wantLogin("anna:Kolibri-7f3a");
    NetCalendarSource& net = f.window->netCalendar();
    WhenModal("QMessageBox", [](QWidget* box) { Answer(box, QMessageBox::No); });
    net.open(server.subscription(), QStringLiteral("anna"), "Kolibri-7f3a", false);
    EXPECT_EQ(server.requests(), 0);
    EXPECT_FALSE(net.isOpen());

    ASSERT_TRUE(Synced([&] {
        WhenModal("QMessageBox", [](QWidget* box) {
            EXPECT_TRUE(qobject_cast<QMessageBox*>(box)->text().contains(QStringLiteral("unverschlüsselt")));
            Answer(box, QMessageBox::Yes);
        });
        net.open(server.subscription(), QStringLiteral("anna"), "Kolibri-7f3a", false);
    }));
    ASSERT_TRUE(f.messages.isEmpty()) << f.messages.join('\n').toStdString();
    EXPECT_EQ(Entry(Day(2026, 12, 14)), QStringLiteral("Elternabend"));
    EXPECT_EQ(f.window->windowTitle(), QStringLiteral("anna @ 127.0.0.1 – Datolino Pocket ") + Q(ProgramVersion()));
    EXPECT_EQ(ReadBytes(f.dir.path() / "Datolino.ini").find("Kolibri"), std::string::npos);

    server.wantLogin("anna:anders");
    ASSERT_TRUE(Synced([&] { Refresh()->trigger(); }));
    EXPECT_EQ(Note(), QStringLiteral("Anmeldung abgelehnt"));
    EXPECT_EQ(Entry(Day(2026, 12, 14)), QStringLiteral("Elternabend"));
}

// A server whose certificate does not verify (played here by a sync that says so until it is
// given the certificate's digest): the window names the server and the fingerprint, trusts it only
// when told so, and from then on passes the kept digest without asking.
TEST_F(NetCalendarWindowTest, AnUnverifiedCertificateIsTrustedOnlyWhenConfirmedAndThenKept) {
    const std::string sha = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
    const std::string published = server.subscription().toStdString();
    std::mutex seenLock;
    std::vector<std::string> seen;  // the digest each sync was given
    f.window->netCalendar().findChild<NetSync*>()->setSyncFunction(
        [&, published, sha](net::NetCalendarRequest request, const std::filesystem::path& root) {
            {
                const std::lock_guard lock(seenLock);
                seen.push_back(request.options.trustedCertificateSha256);
            }
            if (request.options.trustedCertificateSha256 != sha)
                throw net::NetError(net::NetFailure::Refused, "Das Zertifikat lässt sich nicht prüfen.")
                    .WithCertificate("kalender.example:8443", sha);
            request.address = published;
            return net::SyncNetCalendar(std::move(request), root);
        });
    NetCalendarSource& net = f.window->netCalendar();
    const QString address = QStringLiteral("https://kalender.example:8443/schule.ics");
    QString question;
    const auto answer = [&question](QMessageBox::StandardButton button) {
        return [&question, button](QWidget* box) {
            question = qobject_cast<QMessageBox*>(box)->text();
            Answer(box, button);
        };
    };

    ASSERT_TRUE(Synced([&] {
        WhenModal("QMessageBox", answer(QMessageBox::No));
        net.open(address, {}, {}, false);
    }));
    EXPECT_TRUE(question.contains(QStringLiteral("„kalender.example:8443“"))) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("01:23:45:67:89:AB:CD:EF:01:23:45:67:89:AB:CD:EF:01:23:45:67:89:AB:CD:EF:"
                                                 "01:23:45:67:89:AB:CD:EF\n")))
        << question.toStdString();
    EXPECT_FALSE(net.isOpen());
    EXPECT_TRUE(ReadSettings(f.dir.path() / "Datolino.ini").TrustedCertificates.empty());

    ASSERT_TRUE(Synced([&] {
        WhenModal("QMessageBox", answer(QMessageBox::Yes));
        net.open(address, {}, {}, false);
    }));
    EXPECT_EQ(Entry(Day(2026, 12, 14)), QStringLiteral("Elternabend"));
    EXPECT_TRUE(f.window->windowTitle().startsWith(QStringLiteral("kalender.example – ")));
    EXPECT_EQ(ReadSettings(f.dir.path() / "Datolino.ini").TrustedCertificates,
              (std::vector<TrustedCertificate>{{"kalender.example:8443", sha}}));

    ASSERT_TRUE(Synced([&] { net.open(address, {}, {}, false); }));
    EXPECT_TRUE(f.messages.isEmpty()) << f.messages.join('\n').toStdString();
    const std::lock_guard lock(seenLock);
    EXPECT_EQ(seen, (std::vector<std::string>{"", "", sha, sha}));
}

// A first read of a CalDAV calendar says on the note line how far it has come.
TEST_F(NetCalendarWindowTest, AFirstReadShowsItsProgress) {
    server.publish({{"20261214", "Elternabend"}, {"20261215", "Zeugnisse"}, {"20261216", "Weihnachtsfeier"}});
    QStringList notes;
    QObject::connect(&f.window->netCalendar(), &NetCalendarSource::progressed, [&] { notes << Note(); });
    ASSERT_TRUE(Synced([&] { f.window->netCalendar().open(server.caldav(), {}, {}, false); }));
    ASSERT_TRUE(f.messages.isEmpty()) << f.messages.join('\n').toStdString();
    EXPECT_EQ(notes, (QStringList{"Synchronisiere mit 127.0.0.1: 0 von 3", "Synchronisiere mit 127.0.0.1: 3 von 3"}));
    EXPECT_EQ(Entry(Day(2026, 12, 16)), QStringLiteral("Weihnachtsfeier"));
    EXPECT_EQ(Note(), QString());
}

}  // namespace
}  // namespace datolino::test
