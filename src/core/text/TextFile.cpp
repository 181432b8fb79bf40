#include "core/text/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/text/Encoding.h"
#include "core/text/Error.h"

namespace datolino {
namespace {

std::string Reason(int err) {
    switch (err) {
        case ENOENT: return "Die Datei existiert nicht.";
        case EACCES:
        case EPERM: return "Zugriff verweigert.";
        case EISDIR: return "Das ist ein Ordner, keine Datei.";
        case ENOMEM: return "Nicht genug Speicher.";
        case EIO: return "Ein-/Ausgabefehler beim Lesen.";
        default: return "Systemfehler " + std::to_string(err) + ".";
    }
}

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

}  // namespace

TextBuffer ReadFileBuffer(const std::filesystem::path& path) {
    const std::string file = path.string();
    // O_NONBLOCK keeps a FIFO from blocking the open; regular files ignore it.
    Fd f{::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (f.fd < 0) Fail(file, Reason(errno));
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) Fail(file, Reason(errno));
    if (S_ISDIR(st.st_mode)) Fail(file, Reason(EISDIR));
    if (!S_ISREG(st.st_mode)) Fail(file, "Das ist keine gewöhnliche Datei.");
    if (static_cast<std::uintmax_t>(st.st_size) > kMaxFileSize)
        // Rounded up: a file one byte over the limit must not read as "1024 MiB, more than 1024 MiB".
        Fail(file, "Sie ist mit " + std::to_string((st.st_size + 1024 * 1024 - 1) / (1024 * 1024)) +
                       " MiB größer als die erlaubten 1024 MiB.");

    TextBuffer bytes;
    try {
        // Read straight into the final block: no zero-fill before, no copy after.
        bytes = TextBuffer::Uninitialised(static_cast<std::size_t>(st.st_size));
    } catch (const std::bad_alloc&) {
        Fail(file, Reason(ENOMEM));
    }
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(f.fd, bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(file, Reason(errno));
        }
        if (n == 0) break;  // the file shrank while we read it
        got += static_cast<std::size_t>(n);
    }
    bytes.Truncate(got);
    return bytes;
}

std::string ReadFileBytes(const std::filesystem::path& path) { return std::string(ReadFileBuffer(path).view()); }

std::string ReadFileUtf8(const std::filesystem::path& path) {
    return DecodeToUtf8(ReadFileBytes(path), path.string());
}

TextBuffer ReadFileUtf8Buffer(const std::filesystem::path& path) {
    return DecodeToUtf8(ReadFileBuffer(path), path.string());
}

}  // namespace datolino
