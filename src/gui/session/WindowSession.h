#pragma once
#include <QDateTime>
#include <QString>
#include <functional>

#include "core/dates/Date.h"
#include "core/opened/OpenedCalendar.h"
#include "core/settings/Settings.h"

class QWidget;

namespace datolino {

// What the views share for the whole run: the opened calendar, the settings, the clock and where
// messages go. The main window owns it; the views hold it by reference and ask the calendar.
class WindowSession {
public:
    explicit WindowSession(QString settingsFile);

    // Opens File in place of the calendar shown. When that fails nothing of the old file is kept
    // (no records, categories or calendars) and the error is passed on.
    void load(const QString& file);
    // Reads the opened file again (see OpenedCalendar::Reload); a failure keeps everything as it
    // was and is passed on.
    void reload();
    // The region of the regional holidays: in force at once and stored in the settings file.
    void setBundesland(int region);
    // The window's zoom and place, stored in the settings file for the next start.
    void keepWindowState(int zoom, const WindowPlace& place);
    // The folder of the last export, where the next export dialog starts; stored in the settings
    // file. A folder whose name would break the file's line is kept for this run only.
    void keepExportFolder(const QString& folder);
    // An address opened on a server, first of the last ones, with its user (never a password);
    // stored in the settings file.
    void keepRecentAddress(RecentAddress opened);
    // A server certificate the user confirmed; stored in the settings file.
    void keepTrustedCertificate(TrustedCertificate confirmed);
    // The file shown, empty before the first load and after a failed one.
    const QString& loadedFile() const { return loadedFile_; }
    // What the calendar shown is called where the user sees it (the title, a PDF's header) and
    // what an export's suggested name starts with: the file's name and base name, or of a calendar
    // on a server (SetServerName) its account and host, never its cache folder.
    QString shownName() const;
    QString exportBaseName() const;
    // Where an export dialog starts when no export went anywhere yet: beside the file, or for a
    // calendar on a server the home folder.
    QString exportStartFolder() const;
    // The calendar loaded is the cache of a calendar on a server shown as Account; empty: it is not.
    void setServerName(QString account, QString host);

    const OpenedCalendar& calendar() const { return calendar_; }
    OpenedCalendar& calendar() { return calendar_; }
    // The chosen Bundesland, whose days off are red.
    int region() const { return settings_.Bundesland; }
    const Settings& options() const { return settings_; }
    const QString& settingsFile() const { return settingsFile_; }
    // The folder of the program file, with a trailing "/", where the school-holiday files lie.
    const QString& programDir() const { return programDir_; }
    void setProgramDir(QString dir) { programDir_ = std::move(dir); }

    QDateTime now() const { return now_(); }
    Day today() const;
    void setClock(std::function<QDateTime()> now) { now_ = std::move(now); }

    // A message box over Parent, or the sink when one is set (the tests collect them).
    void showMessage(const QString& text) const;
    void setMessageParent(QWidget* parent) { messageParent_ = parent; }
    void setMessageSink(std::function<void(const QString&)> sink) { messageSink_ = std::move(sink); }
    // While quiet, messages are dropped: work in the background must not open a dialog.
    void setQuiet(bool quiet) { quiet_ = quiet; }
    // Runs a command; an error that escapes it is shown and the program goes on.
    void guarded(const std::function<void()>& command) const;

private:
    QString settingsFile_;
    QString programDir_;
    QString loadedFile_;
    QString serverAccount_;  // "anna @ cloud.example" while a calendar on a server is shown
    QString serverHost_;
    Settings settings_;
    std::shared_ptr<const GermanCollator> collator_;  // one for the whole run
    OpenedCalendar calendar_;
    std::function<QDateTime()> now_;
    std::function<void(const QString&)> messageSink_;
    QWidget* messageParent_ = nullptr;
    bool quiet_ = false;
};

}  // namespace datolino
