/*
 * Reads a whole file into memory and reports the result as an outcome, the bytes or a reason, and
 * the stamp of what was opened. The path is checked with stat before opening, then the open
 * descriptor with fstat, and from there on only the descriptor is used, so stamp and bytes come
 * from the same file. Every unsuccessful exit goes through one helper that drops the bytes read so
 * far.
 */
#include "document/document_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace tavrik {

namespace {

// A refusal for what is not a regular file, or nothing for one.
const char* notAFile(mode_t mode) {
    if (S_ISREG(mode)) return nullptr;
    if (S_ISDIR(mode)) return "It is a folder, not a file, so it is not a Tavrik document.";
    if (S_ISFIFO(mode)) return "It is a named pipe, not a file, so it is not a Tavrik document.";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "It is a device, not a file, so it is not a Tavrik document.";
    if (S_ISSOCK(mode)) return "It is a socket, not a file, so it is not a Tavrik document.";
    return "It is not a regular file, so it is not a Tavrik document.";
}

// Seconds and nanoseconds join into one count: 2 s and 5 ns give 2000000005.
FileStamp stampOf(const struct stat& info) {
    return {int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + int64_t(info.st_mtim.tv_nsec), int64_t(info.st_size)};
}

// Owns the descriptor, so each return and a thrown bad_alloc close it; copying is deleted because
// two owners would close it twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

const char* notEnoughMemoryReason() { return "There is not enough memory to open it."; }

std::optional<FileStamp> fileStamp(const std::string& path) {
    struct stat info;
    // A failure other than a missing file, such as a denied folder on the path, gives none as
    // well.
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return stampOf(info);
}

DocumentFile readDocumentFile(const std::string& path) {
    DocumentFile out;
    const auto fail = [&](DocumentFile::Outcome outcome, std::string reason) {
        out.outcome = outcome;
        out.reason = std::move(reason);
        out.data.clear();
        return std::move(out);
    };
    // Not opened unless it is a file: opening a pipe for reading waits for a writer.
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) return fail(DocumentFile::Outcome::failed, std::strerror(errno));
    if (const char* refusal = notAFile(info.st_mode)) return fail(DocumentFile::Outcome::refused, refusal);
    // Without waiting, in case it was swapped for a pipe meanwhile; what was
    // opened is checked again.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) return fail(DocumentFile::Outcome::failed, std::strerror(errno));
    if (::fstat(fd.get(), &info) != 0) return fail(DocumentFile::Outcome::failed, std::strerror(errno));
    if (const char* refusal = notAFile(info.st_mode)) return fail(DocumentFile::Outcome::refused, refusal);
    // Taken before the first read, so a write during the loop leaves an older stamp that a later
    // fileStamp can differ from.
    out.stamp = stampOf(info);
    try {
        if (info.st_size > 0) {
            // reserve would throw length_error past max_size, which the handler below does not
            // catch.
            if (uint64_t(info.st_size) >= out.data.max_size()) throw std::bad_alloc();
            out.data.reserve(size_t(info.st_size));
        }
        char buffer[65536];
        // The size only sets the reservation; reading runs to the end, so a file that grew is
        // still read whole.
        for (;;) {
            const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
            if (n == 0) break;
            if (n < 0) {
                // A signal interrupted the call before any byte arrived, so it is repeated.
                if (errno == EINTR) continue;
                return fail(DocumentFile::Outcome::failed, std::strerror(errno));
            }
            out.data.append(buffer, size_t(n));
        }
    } catch (const std::bad_alloc&) {
        return fail(DocumentFile::Outcome::failed, notEnoughMemoryReason());
    }
    out.outcome = DocumentFile::Outcome::read;
    return out;
}

}  // namespace tavrik
