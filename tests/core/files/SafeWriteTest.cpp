#include "core/files/SafeWrite.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

#include "core/text/Error.h"
#include "core/text/TextFile.h"
#include "support/TestFiles.h"

namespace datolino::test {
namespace {

std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SafeWrite, ReplacesTheWholeFileKeepsItsModeAndLeavesNoTemporaryFile) {
    TempDir dir;
    const auto target = dir.Write("plan.ics", "alter, längerer Inhalt\n");
    ::chmod(target.c_str(), 0640);
    WriteFileSafely(target, "neu\n");
    EXPECT_EQ(ReadBytes(target), "neu\n");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    WriteFileSafely(dir.path() / "neu.pdf", std::string(100000, 'x'));
    EXPECT_EQ(ReadBytes(dir.path() / "neu.pdf").size(), 100000u);
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"neu.pdf", "plan.ics"}));
}

TEST(SafeWrite, RefusesTheOpenedFileUnderAnyNameAndFoldersAndMissingFolders) {
    TempDir dir;
    const auto opened = dir.Write("termine.dbdat", "Termine");
    std::filesystem::create_directory(dir.path() / "sub");
    std::filesystem::create_symlink(opened, dir.path() / "verweis.ics");
    std::filesystem::create_hard_link(opened, dir.path() / "sub" / "hart.ics");
    struct Case {
        std::filesystem::path target;
        std::string reason;
    };
    const Case cases[] = {
        {opened, "geöffnete Kalenderdatei"},
        {dir.path() / "sub" / ".." / "termine.dbdat", "geöffnete Kalenderdatei"},
        {dir.path() / "verweis.ics", "geöffnete Kalenderdatei"},
        {dir.path() / "sub" / "hart.ics", "geöffnete Kalenderdatei"},
        {dir.path() / "sub", "Das ist ein Ordner"},
        {dir.path() / "fehlt" / "x.ics", "Ordner nicht gefunden"},
    };
    for (const Case& c : cases) {
        const std::string message = ErrorOf([&] { WriteFileSafely(c.target, "überschrieben", opened); });
        EXPECT_NE(message.find("„" + c.target.string() + "“"), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
    EXPECT_EQ(ReadBytes(opened), "Termine");
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"sub", "termine.dbdat", "verweis.ics"}));
    EXPECT_EQ(Names(dir.path() / "sub"), (std::vector<std::string>{"hart.ics"}));
}

TEST(SafeWrite, AWriteThatFailsHalfwayLeavesTheOldFileAndNoTemporaryFile) {
    TempDir dir;
    const auto target = dir.Write("plan.ics", "vorher");
    // A file size limit makes the write fail after its first bytes, as a full disk does.
    rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string message = ErrorOf([&] { WriteFileSafely(target, std::string(100000, 'x')); });
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(message, "„" + target.string() + "“ konnte nicht geschrieben werden: Die Datei wird zu groß.");
    EXPECT_EQ(ReadBytes(target), "vorher");
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"plan.ics"}));
}

TEST(SafeWrite, NamesTheCommonReasonsInGermanAsEveryReaderDoes) {
    struct Case {
        int error;
        MissingPath missing;
        const char* reason;
    };
    const Case cases[] = {
        {ENOSPC, MissingPath::Folder, "Kein Speicherplatz mehr auf dem Gerät"},
        {EACCES, MissingPath::Folder, "Keine Berechtigung"},
        {EPERM, MissingPath::File, "Keine Berechtigung"},
        {ENOENT, MissingPath::Folder, "Ordner nicht gefunden"},
        {ENOENT, MissingPath::File, "Die Datei existiert nicht"},
        {EROFS, MissingPath::Folder, "Das Dateisystem ist nur lesbar"},
        {EDQUOT, MissingPath::Folder, "Speicherkontingent überschritten"},
    };
    for (const Case& c : cases) EXPECT_EQ(GermanErrorReason(c.error, c.missing), c.reason) << c.error;
    EXPECT_EQ(GermanErrorReason(EXDEV, MissingPath::File), "Systemfehler Nr. " + std::to_string(EXDEV));
    // A reader gives the same reason as a writer.
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "ordner");
    const std::string reason = ": Das ist ein Ordner, keine Datei.";
    for (const std::string& message : {ErrorOf([&] { (void)ReadFileUtf8(dir.path() / "ordner"); }),
                                       ErrorOf([&] { WriteFileSafely(dir.path() / "ordner", "x"); })})
        EXPECT_TRUE(message.ends_with(reason)) << message;
}

}  // namespace
}  // namespace datolino::test
