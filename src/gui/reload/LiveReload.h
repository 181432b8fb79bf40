#pragma once
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <vector>

#include "core/records/SkippedRecords.h"

class QLabel;
class QWidget;

namespace datolino {

class FileWatcher;
class WindowSession;

// Reads the opened file again whenever it has changed and then stayed quiet, keeping what the
// user looks at. It never opens a dialog: a failed reload keeps the last good state and says so in
// its note under the today line ("Datei nicht lesbar – Stand von 14:05"), as do the records a
// reload had to skip and a file without any record; the note's tooltip holds the details, and a
// note too long for the window is said in its short form. A reload waits while a dialog is open.
class LiveReload : public QObject {
    Q_OBJECT
public:
    // RefreshViews redraws every view from the session as it now is, keeping their state;
    // Skipped names the records the shown year list left out.
    LiveReload(WindowSession& session, std::function<void()> refreshViews,
               std::function<std::vector<SkippedRecord>()> skipped, QWidget* noteParent);

    // The note for the window's bottom bar, a line of its own, shown only when there is a note.
    QLabel* note() const { return note_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

public:

    // After an explicit open, whether it worked or not: watches the file now loaded (none after a
    // failure) and notes what the opened file's list had to skip.
    void opened();
    // How long the file must stay unchanged before it is read again (tests wait less than a user).
    void setQuietPeriod(int ms);
    // What the server of a calendar on a server said last ("Server nicht erreichbar – Stand von
    // 14:05"), first on the note line (Brief where the line is short), Details in its tooltip; an
    // empty Note removes it.
    void setServerNote(const QString& note, const QString& brief, const QString& details);

Q_SIGNALS:
    // The file was read again, or the reading failed and the note says so.
    void reloadFinished();

private:
    void reload();
    void showNote();
    void fitNote();

    WindowSession& session_;
    std::function<void()> refreshViews_;
    std::function<std::vector<SkippedRecord>()> skipped_;
    FileWatcher* watcher_;
    QTimer retry_;
    QLabel* note_;
    QDateTime goodSince_;     // when the state shown was read
    QString failure_;         // why the last reload failed, empty after a good one
    QStringList serverNote_{QString(), QString(), QString()};  // in full, in short, the details
    std::vector<SkippedRecord> skippedRecords_;
    QStringList noteForms_{QString(), QString()};  // the note in full and in short
};

}  // namespace datolino
