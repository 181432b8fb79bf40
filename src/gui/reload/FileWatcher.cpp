#include "gui/reload/FileWatcher.h"

#include <sys/stat.h>

#include <QFileInfo>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "core/opened/CalendarKinds.h"
#include "gui/look/QtText.h"

namespace datolino {

namespace {

// Beyond this many files a folder is only watched for files coming and going: looking at every
// file's time every few seconds would cost more than it tells.
constexpr int kMaxPolledFiles = 2000;

struct stat StatOf(const std::filesystem::path& path, bool& exists) {
    struct stat st {};
    exists = ::stat(path.c_str(), &st) == 0;
    return st;
}

std::int64_t Nanoseconds(const struct timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

}  // namespace

FileWatcher::FileWatcher(QObject* parent, int quietMs) : QObject(parent) {
    quiet_.setSingleShot(true);
    quiet_.setInterval(quietMs);
    connect(&quiet_, &QTimer::timeout, this, &FileWatcher::quietPeriodOver);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &FileWatcher::somethingChanged);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &FileWatcher::somethingChanged);
    poll_.setInterval(2000);
    connect(&poll_, &QTimer::timeout, this, &FileWatcher::somethingChanged);
}

FileWatcher::Stamp FileWatcher::stampOf(const QString& file) {
    if (file.isEmpty()) return {};
    const std::filesystem::path path = ToPath(file);
    bool exists = false;
    (void)StatOf(path, exists);
    if (!exists) return {};
    // The files the calendar is read from, each by name, inode, size and times: a folder's own
    // times change with any file in it.
    Stamp stamp;
    stamp.exists = true;
    std::uint64_t hash = 1469598103934665603ULL;
    auto mix = [&hash](std::uint64_t value) { hash = (hash ^ value) * 1099511628211ULL; };
    for (const std::filesystem::path& member : WatchOf(path).files) {
        bool there = false;
        const struct stat st = StatOf(member, there);
        mix(std::hash<std::string>{}(member.native()));
        if (there) {
            mix(static_cast<std::uint64_t>(st.st_dev));
            mix(static_cast<std::uint64_t>(st.st_ino));
            mix(static_cast<std::uint64_t>(st.st_size));
            mix(static_cast<std::uint64_t>(Nanoseconds(st.st_mtim)));
            mix(static_cast<std::uint64_t>(Nanoseconds(st.st_ctim)));
        }
        ++stamp.files;
    }
    stamp.members = hash;
    return stamp;
}

void FileWatcher::watch(const QString& file) {
    quiet_.stop();
    poll_.stop();
    if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
    if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
    file_ = file.isEmpty() ? QString() : QFileInfo(file).absoluteFilePath();
    seen_ = stampOf(file_);
    if (file_.isEmpty()) return;
    // The folder around it: the file replaced by a rename, removed or back.
    watcher_.addPath(QFileInfo(file_).absolutePath());
    if (!seen_.exists) return;
    watchParts();
    // A file of a folder written in place changes no folder: such changes are found by looking.
    if (QFileInfo(file_).isDir() && seen_.files <= kMaxPolledFiles) poll_.start();
}

void FileWatcher::watchParts() {
    if (file_.isEmpty()) return;
    // What the kind of calendar names: its folders for files coming, going or renamed, and for a
    // file its own changes.
    const CalendarWatch parts = WatchOf(ToPath(file_));
    const QStringList folders = watcher_.directories();
    for (const std::filesystem::path& folder : parts.folders)
        if (!folders.contains(FromPath(folder))) watcher_.addPath(FromPath(folder));
    if (QFileInfo(file_).isDir()) return;
    const QStringList files = watcher_.files();
    for (const std::filesystem::path& member : parts.files)
        if (std::error_code error; !files.contains(FromPath(member)) && std::filesystem::exists(member, error))
            watcher_.addPath(FromPath(member));
}

void FileWatcher::somethingChanged() {
    // A file replaced by a rename or removed drops out of the watch, as does a folder: put the new
    // one back in.
    watchParts();
    if (stampOf(file_) == seen_) return;  // another file of the folder
    quiet_.start();
}

void FileWatcher::quietPeriodOver() {
    watchParts();
    const Stamp now = stampOf(file_);
    if (now == seen_) return;
    seen_ = now;
    Q_EMIT settled();
}

}  // namespace datolino
