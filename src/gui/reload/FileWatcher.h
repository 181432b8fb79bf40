#pragma once
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>

namespace datolino {

// Watches one calendar file or folder, and says so once it has changed and then stayed quiet for a
// while. It follows the file across a replace by rename (as editors and sync tools save) and
// across a time in which it is missing, by watching its folder as well; of a folder, the files its
// kind of calendar is read from count (see CalendarKinds): one added, removed or changed.
class FileWatcher : public QObject {
    Q_OBJECT
public:
    explicit FileWatcher(QObject* parent = nullptr, int quietMs = 500);

    // Watches File (or folder) from now on (what it holds now counts as seen); an empty name stops watching.
    void watch(const QString& file);
    const QString& file() const { return file_; }
    // How long the file must stay unchanged before Settled (tests wait less than a user).
    void setQuietPeriod(int ms) { quiet_.setInterval(ms); }

Q_SIGNALS:
    // The file changed, was replaced or removed, and nothing happened to it for the quiet period.
    void settled();

private:
    // What tells one state of the file from another without reading it.
    struct Stamp {
        bool exists = false;
        std::uint64_t members = 0;  // the files the calendar is read from (see stampOf)
        int files = 0;              // how many
        bool operator==(const Stamp&) const = default;
    };
    static Stamp stampOf(const QString& file);
    void somethingChanged();
    void watchParts();
    void quietPeriodOver();

    QFileSystemWatcher watcher_;
    QTimer quiet_;
    QTimer poll_;
    QString file_;
    Stamp seen_;
};

}  // namespace datolino
