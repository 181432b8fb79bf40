#include "support/TestFiles.h"

#include "core/text/Error.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace datolino::test {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("datolino-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::Write(const std::string& name, std::string_view bytes) const {
    const std::filesystem::path file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
    return file;
}

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::filesystem::path Fixture(const std::string& name) { return std::filesystem::path(DATOLINO_TEST_DATA) / name; }

std::string RecordLine(std::initializer_list<std::pair<int, std::string_view>> fields) {
    int last = 0;
    for (const auto& f : fields) last = std::max(last, f.first);
    std::vector<std::string> cells(static_cast<std::size_t>(std::max(last, 52)));
    for (const auto& f : fields) cells[static_cast<std::size_t>(f.first - 1)] = std::string(f.second);
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i) line += '\x01';
        line += cells[i];
    }
    return line;
}

std::string AppointmentText(std::string_view categories, std::string_view admin, std::string_view records) {
    std::string text = "Datolino-Testdatei\r\n";
    if (!categories.empty()) text += "-@Mode:Kategorien\r\n" + std::string(categories) + "\r\n";
    if (!admin.empty()) text += "-@Mode:Verwaltung\r\n" + std::string(admin) + "\r\n";
    text += "-@Mode:Datensatz\r\n";
    if (!records.empty()) text += std::string(records) + "\r\n";
    return text;
}

std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const DatolinoError& e) {
        return e.what();
    }
    return "(kein Fehler)";
}

}  // namespace datolino::test
