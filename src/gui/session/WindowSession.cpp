#include "gui/session/WindowSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

#include "gui/look/QtText.h"

namespace datolino {

WindowSession::WindowSession(QString settingsFile)
    : settingsFile_(std::move(settingsFile)),
      programDir_(QCoreApplication::applicationDirPath() + QLatin1Char('/')),
      settings_(ReadSettings(ToPath(settingsFile_))),
      collator_(std::make_shared<const GermanCollator>()),
      calendar_(settings_.PasswordKey, collator_),
      now_([] { return QDateTime::currentDateTime(); }) {}

void WindowSession::load(const QString& file) {
    // Nothing of the old file may stay where a view could still show it, should this load fail;
    // and two files need not be in memory at once.
    calendar_ = OpenedCalendar(settings_.PasswordKey, collator_);
    loadedFile_.clear();
    calendar_ = OpenedCalendar::Open(ToPath(file), settings_.PasswordKey, collator_);
    loadedFile_ = file;
    calendar_.PrepareSpanningOccurrences();  // beside the year list's building, for the planner
}

void WindowSession::reload() {
    calendar_.Reload();
    calendar_.PrepareSpanningOccurrences();
}

void WindowSession::setBundesland(int region) {
    settings_.Bundesland = region;
    WriteBundesland(ToPath(settingsFile_), region);
}

void WindowSession::keepWindowState(int zoom, const WindowPlace& place) {
    settings_.Zoom = zoom;
    settings_.Window = place;
    WriteOptions(ToPath(settingsFile_), WindowOptions(zoom, place));
}

QString WindowSession::shownName() const {
    return serverAccount_.isEmpty() ? QFileInfo(loadedFile_).fileName() : serverAccount_;
}

QString WindowSession::exportBaseName() const {
    return serverAccount_.isEmpty() ? QFileInfo(loadedFile_).completeBaseName() : serverHost_;
}

QString WindowSession::exportStartFolder() const {
    return serverAccount_.isEmpty() ? QFileInfo(loadedFile_).absolutePath() : QDir::homePath();
}

void WindowSession::setServerName(QString account, QString host) {
    serverAccount_ = std::move(account);
    serverHost_ = std::move(host);
}

void WindowSession::keepExportFolder(const QString& folder) {
    const std::string path = folder.toUtf8().toStdString();
    if (path == settings_.ExportFolder) return;
    settings_.ExportFolder = path;
    // Blanks at the ends are lost when the line is read; a line break would end it.
    if (folder.trimmed() != folder || folder.contains(QLatin1Char('\n')) || folder.contains(QLatin1Char('\r')))
        return;
    WriteOptions(ToPath(settingsFile_), {{"Exportordner", path}});
}

void WindowSession::keepRecentAddress(RecentAddress opened) {
    settings_.RecentAddresses = WithRecentAddress(std::move(settings_.RecentAddresses), std::move(opened));
    WriteOptions(ToPath(settingsFile_), {{"Netzadressen", RecentAddressesOption(settings_.RecentAddresses)}});
}

void WindowSession::keepTrustedCertificate(TrustedCertificate confirmed) {
    settings_.TrustedCertificates = WithTrustedCertificate(std::move(settings_.TrustedCertificates), std::move(confirmed));
    WriteOptions(ToPath(settingsFile_), {{"Zertifikate", TrustedCertificatesOption(settings_.TrustedCertificates)}});
}

Day WindowSession::today() const { return ToDay(now().date()); }

void WindowSession::showMessage(const QString& text) const {
    if (quiet_) return;
    if (messageSink_) {
        messageSink_(text);
        return;
    }
    QMessageBox::warning(messageParent_, QStringLiteral("Datolino"), text);
}

void WindowSession::guarded(const std::function<void()>& command) const {
    try {
        command();
    } catch (const std::bad_alloc&) {
        showMessage(QStringLiteral("Nicht genug Speicher für diesen Befehl."));
    } catch (const std::exception& e) {
        showMessage(QString::fromUtf8(e.what()));
    }
}

}  // namespace datolino
