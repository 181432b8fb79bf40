// Opening a file or a folder: which files are read, in which order, under which calendar.
#include <sys/stat.h>

#include <algorithm>
#include <set>

#include "core/icalendar/read/ContentLine.h"
#include "core/icalendar/read/IcsCalendar.h"
#include "core/icalendar/read/IcsCalendarData.h"
#include "core/text/Error.h"
#include "core/text/TextFile.h"

namespace datolino {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void NotICalendar(const fs::path& file) {
    throw DatolinoError("Die Datei „" + file.string() + "“ ist keine iCalendar-Datei: Sie beginnt nicht mit BEGIN:VCALENDAR.");
}

[[noreturn]] void FolderUnreadable(const fs::path& folder, const std::error_code& error) {
    throw DatolinoError("Der Ordner „" + folder.string() + "“ kann nicht gelesen werden: " +
                        GermanErrorReason(error.value(), MissingPath::Folder) + ".");
}

// The name a folder's calendar goes by: the first line of its "displayname" file, as
// vdirsyncer and khal keep it, else the folder's own name.
std::string CalendarName(const fs::path& folder) {
    std::error_code error;
    if (fs::is_regular_file(folder / "displayname", error)) {
        try {
            const std::string text = ReadFileUtf8(folder / "displayname");
            std::string_view line(text);
            line = line.substr(0, std::min(line.find_first_of("\r\n"), line.size()));
            while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
            while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
            if (!line.empty()) return std::string(line);
        } catch (const DatolinoError&) {
            // An unreadable name file still leaves the folder's name to go by.
        }
    }
    const fs::path name = folder.filename();
    return name.empty() ? folder.string() : name.string();
}

struct FolderId {
    dev_t device;
    ino_t inode;
    bool operator<(const FolderId& o) const { return device != o.device ? device < o.device : inode < o.inode; }
};

std::optional<FolderId> IdOf(const fs::path& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return std::nullopt;
    return FolderId{st.st_dev, st.st_ino};
}

struct FileToRead {
    fs::path path;
    std::uint32_t calendar;  // into names
};

// The *.ics files directly in Folder. Entries whose kind cannot be told (a link that leads
// nowhere or in a circle) name no file to read and are passed over; Error tells a folder that
// cannot be listed.
std::vector<fs::path> IcsFilesIn(const fs::path& folder, std::vector<fs::path>* subFolders, std::error_code& error) {
    std::vector<fs::path> files;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    if (error) return files;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) return files;
        std::error_code kindError;
        const fs::file_status status = it->status(kindError);
        if (kindError) continue;
        if (fs::is_regular_file(status) && IsIcsFileName(it->path())) files.push_back(it->path());
        else if (subFolders && fs::is_directory(status)) subFolders->push_back(it->path());
    }
    return files;
}

// The folder and its sub-folders with their *.ics files, the sub-folders in name order, one
// reached twice (a link to the folder itself or to another sub-folder) once. A folder that cannot
// be listed throws, unless Passing, when it counts as empty.
struct FolderCalendar {
    fs::path folder;
    std::vector<fs::path> files;
};

std::vector<FolderCalendar> FolderCalendars(const fs::path& folder, bool passing) {
    std::error_code error;
    std::vector<fs::path> subFolders;
    std::vector<FolderCalendar> calendars{{folder, IcsFilesIn(folder, &subFolders, error)}};
    if (error && !passing) FolderUnreadable(folder, error);
    std::set<FolderId> seen;
    if (const std::optional<FolderId> id = IdOf(folder)) seen.insert(*id);
    std::sort(subFolders.begin(), subFolders.end());
    for (const fs::path& sub : subFolders) {
        const std::optional<FolderId> id = IdOf(sub);
        if (!id || !seen.insert(*id).second) continue;
        std::vector<fs::path> files = IcsFilesIn(sub, nullptr, error);
        if (error && !passing) FolderUnreadable(sub, error);
        calendars.push_back({sub, std::move(files)});
    }
    return calendars;
}

IcsCalendar::Data ReadFolder(const fs::path& folder) {
    std::vector<std::string> names;
    std::vector<FileToRead> toRead;
    for (FolderCalendar& calendar : FolderCalendars(folder, false)) {
        // The folder is a calendar whatever it holds, a sub-folder one with *.ics files.
        if (!names.empty() && calendar.files.empty()) continue;
        names.push_back(CalendarName(calendar.folder));
        for (fs::path& file : calendar.files)
            toRead.push_back({std::move(file), static_cast<std::uint32_t>(names.size() - 1)});
    }
    if (toRead.empty())
        throw DatolinoError("Der Ordner „" + folder.string() + "“ enthält keine iCalendar-Dateien (*.ics).");
    std::sort(toRead.begin(), toRead.end(), [](const FileToRead& a, const FileToRead& b) {
        return a.path.native() < b.path.native();
    });

    IcsCalendar::Data data;
    IcsReader reader(data);
    std::uintmax_t total = 0;
    for (const FileToRead& file : toRead) {
        const TextBuffer text = ReadFileUtf8Buffer(file.path, IsICalendarBytes);
        if (!IsICalendarText(text.view())) NotICalendar(file.path);
        total += text.size() + 1;
        if (total > kMaxFileSize)
            throw DatolinoError("Der Ordner „" + folder.string() + "“ kann nicht gelesen werden: Seine Dateien sind zusammen größer als die erlaubten 1024 MiB.");
        reader.AddFile(file.path, text.view(), names[file.calendar], file.path.lexically_relative(folder).string());
    }
    reader.Finish();
    return data;
}

}  // namespace

IcsFolderParts IcsFolderPartsOf(const fs::path& folder) {
    IcsFolderParts parts;
    for (FolderCalendar& calendar : FolderCalendars(folder, true)) {
        parts.folders.push_back(calendar.folder);
        std::error_code error;
        if (fs::is_regular_file(calendar.folder / "displayname", error))
            parts.files.push_back(calendar.folder / "displayname");
        for (fs::path& file : calendar.files) parts.files.push_back(std::move(file));
    }
    return parts;
}

IcsCalendar IcsCalendar::Open(const fs::path& fileOrFolder) {
    auto data = std::make_unique<Data>();
    std::error_code error;
    if (fs::is_directory(fileOrFolder, error)) {
        *data = ReadFolder(fileOrFolder);
        return IcsCalendar(std::move(data));
    }
    TextBuffer text = ReadFileUtf8Buffer(fileOrFolder, IsICalendarBytes);
    if (!IsICalendarText(text.view())) NotICalendar(fileOrFolder);
    IcsReader reader(*data);
    reader.TakeFile(fileOrFolder, std::move(text));
    reader.Finish();
    return IcsCalendar(std::move(data));
}

}  // namespace datolino
