#include "core/text/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/machine/BothCores.h"
#include "core/text/Encoding.h"
#include "core/text/Error.h"
#include "core/text/LineBreaks.h"
#include "core/text/Utf8Check.h"

namespace datolino {
namespace {

std::string Reason(int err) { return GermanErrorReason(err, MissingPath::File) + "."; }

[[noreturn]] void Fail(const std::string& file, const std::string& why) {
    throw DatolinoError("Die Datei „" + file + "“ kann nicht gelesen werden: " + why);
}

// Closes the descriptor on every path out, also when reading throws.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// Opens File for reading and makes a block of its size; the checks and messages of every reader.
struct OpenFile {
    Fd f{-1};
    TextBuffer bytes;
};

void Open(OpenFile& o, const std::string& file) {
    // O_NONBLOCK keeps a FIFO from blocking the open; regular files ignore it.
    o.f.fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (o.f.fd < 0) Fail(file, Reason(errno));
    struct stat st {};
    if (::fstat(o.f.fd, &st) != 0) Fail(file, Reason(errno));
    if (S_ISDIR(st.st_mode)) Fail(file, Reason(EISDIR));
    if (!S_ISREG(st.st_mode)) Fail(file, "Das ist keine gewöhnliche Datei.");
    if (static_cast<std::uintmax_t>(st.st_size) > kMaxFileSize)
        // Rounded up: a file one byte over the limit must not read as "1024 MiB, more than 1024 MiB".
        Fail(file, "Sie ist mit " + std::to_string((st.st_size + 1024 * 1024 - 1) / (1024 * 1024)) +
                       " MiB größer als die erlaubten 1024 MiB.");
    try {
        // Read straight into the final block: no zero-fill before, no copy after.
        o.bytes = TextBuffer::Uninitialised(static_cast<std::size_t>(st.st_size));
    } catch (const std::bad_alloc&) {
        Fail(file, Reason(ENOMEM));
    }
}

// Reads the whole file into its block; a file that shrank meanwhile as far as it still goes.
void ReadWhole(OpenFile& o, const std::string& file) {
    std::size_t got = 0;
    while (got < o.bytes.size()) {
        const ssize_t n = ::read(o.f.fd, o.bytes.data() + got, o.bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(file, Reason(errno));
        }
        if (n == 0) break;  // the file shrank while we read it
        got += static_cast<std::size_t>(n);
    }
    o.bytes.Truncate(got);
}

// Below this one thread reads, checks and splits faster than a second one starts.
constexpr std::size_t kReadInTwoFrom = std::size_t{1} << 20;
// What is read in one call and then checked while it is still in the cache.
constexpr std::size_t kPiece = std::size_t{256} << 10;

// What a thread learnt of its part [From, To) of the file while reading it.
struct Part {
    std::size_t got = 0;  // bytes read: fewer than To - From when the file shrank meanwhile
    int error = 0;        // errno of a failed read
    const char* checkFrom = nullptr;
    std::optional<Utf8Check> check;  // from CheckFrom on
    bool wellFormed = false;         // the last part: all of it from CheckFrom on is UTF-8
    // The starts of the lines after the breaks in [From, To - 1): whether To - 1 ends one, the
    // next part tells.
    std::vector<std::uint32_t> starts;
};

// Reads [From, To) of the file into Base at the same places, a piece at a time, and checks each
// piece and notes its line starts right after it came (see Utf8Check and LineBreaks); Size is
// the file's.
void ReadPart(int fd, char* base, std::size_t size, std::size_t from, std::size_t to, Part& part) {
    std::size_t at = from;
    std::size_t counted = from;
    while (at < to) {
        const ssize_t n = ::pread(fd, base + at, std::min(kPiece, to - at), static_cast<off_t>(at));
        if (n < 0) {
            if (errno == EINTR) continue;
            part.error = errno;
            return;
        }
        if (n == 0) break;  // the file shrank while we read it
        at += static_cast<std::size_t>(n);
        // A break only where the byte after it is here too: a CR's LF may come with the next piece.
        AppendLineStarts(base, size, counted, at - 1, part.starts);
        counted = at - 1;
        // A part after the first starts its check at its first character, once that is here.
        if (!part.check && (from == 0 || at - from >= 4 || at == to)) {
            part.checkFrom = from == 0 ? base : Utf8Check::ResumeAt(base + from, base + at);
            part.check.emplace(part.checkFrom);
        }
        if (part.check) part.check->Advance(base + at);
    }
    part.got = at - from;
    if (to == size && at == size && part.check) part.wellFormed = part.check->Finish(base + size);
}

// The whole file in two halves on both cores, each checked for UTF-8 and its lines found on the
// way; gives the text as UTF-8, and when that is the file's own bytes, with its line starts.
TextBuffer ReadInTwo(OpenFile& o, const std::string& file, Utf8ByKind utf8ByKind) {
    char* const base = o.bytes.data();
    const std::size_t size = o.bytes.size();
    const std::size_t cut = size / 2 & ~std::size_t{4095};  // on a page
    Part first, second;
    // The first part's list becomes the whole one: room for lines of 32 bytes on average, which
    // costs nothing where it stays untouched; the second part's is appended to it.
    first.starts.reserve(size / 32 + 1);
    first.starts.push_back(0);
    second.starts.reserve((size - cut) / 32 + 1);
    OnBothCores([&] { ReadPart(o.f.fd, base, size, 0, cut, first); },
                [&] { ReadPart(o.f.fd, base, size, cut, size, second); });
    if (first.error != 0 || second.error != 0) Fail(file, Reason(first.error != 0 ? first.error : second.error));
    if (first.got < cut || second.got < size - cut) {
        // The file shrank meanwhile: its bytes as far as they were read without a gap.
        o.bytes.Truncate(first.got < cut ? first.got : cut + second.got);
        return DecodeToUtf8(std::move(o.bytes), file, utf8ByKind);
    }
    const bool wellFormed = second.wellFormed && first.check->JoinsWith(base, second.checkFrom);
    std::vector<std::uint32_t> starts = std::move(first.starts);
    if (CountLineBreaks(base, size, cut - 1, cut) != 0) starts.push_back(static_cast<std::uint32_t>(cut));
    starts.insert(starts.end(), second.starts.begin(), second.starts.end());
    second.starts = {};
    TextBuffer text = DecodeToUtf8(std::move(o.bytes), file, wellFormed, utf8ByKind);
    // The starts hold where the text is the file's bytes, whole or past a byte-order mark (which
    // holds no break): a converted text is new memory, which cannot start inside the file's block.
    const auto start = reinterpret_cast<std::uintptr_t>(text.data());
    const auto block = reinterpret_cast<std::uintptr_t>(base);
    if (start >= block && start - block <= 3) {
        const auto dropped = static_cast<std::uint32_t>(start - block);
        for (std::size_t i = 1; i < starts.size(); ++i) starts[i] -= dropped;
        text.SetLineStarts(std::move(starts));
    }
    return text;
}

}  // namespace

TextBuffer ReadFileBuffer(const std::filesystem::path& path) {
    const std::string file = path.string();
    OpenFile o;
    Open(o, file);
    ReadWhole(o, file);
    return std::move(o.bytes);
}

std::string ReadFileBytes(const std::filesystem::path& path) { return std::string(ReadFileBuffer(path).view()); }

std::string ReadFileUtf8(const std::filesystem::path& path) {
    return DecodeToUtf8(ReadFileBytes(path), path.string());
}

TextBuffer ReadFileUtf8Buffer(const std::filesystem::path& path, Utf8ByKind utf8ByKind) {
    const std::string file = path.string();
    OpenFile o;
    Open(o, file);
    if (o.bytes.size() >= kReadInTwoFrom) return ReadInTwo(o, file, utf8ByKind);
    ReadWhole(o, file);
    return DecodeToUtf8(std::move(o.bytes), file, utf8ByKind);
}

}  // namespace datolino
