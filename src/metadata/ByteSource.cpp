/*
 * Supplies bytes to the metadata readers. Read clamps a request to the source's size and trims the
 * result to what ReadAt delivers; MemorySource copies from a view, and InputFile reads a regular
 * file with pread. ForEachLine streams any source in 64 KiB chunks and splits it into lines,
 * carrying an unfinished line and a pending CR across chunk edges.
 */
#include "metadata/ByteSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tabulo {

std::string ByteSource::Read(std::int64_t offset, std::size_t n) const {
    const std::int64_t size = Size();
    if (offset < 0 || offset >= size) return {};
    // For example, size 10, offset 8 and n 5 give n 2; the string is then shrunk to what ReadAt
    // actually returned.
    if (static_cast<std::uint64_t>(size - offset) < n) n = static_cast<std::size_t>(size - offset);
    std::string bytes(n, '\0');
    bytes.resize(ReadAt(offset, bytes.data(), n));
    return bytes;
}

std::size_t MemorySource::ReadAt(std::int64_t offset, void* out, std::size_t n) const {
    if (offset < 0 || static_cast<std::uint64_t>(offset) >= bytes_.size()) return 0;
    const std::size_t start = static_cast<std::size_t>(offset);
    const std::size_t count = std::min(n, bytes_.size() - start);
    std::memcpy(out, bytes_.data() + start, count);
    return count;
}

InputFile::InputFile(const std::string& path) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is then refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        error_ = errno;
        return;
    }
    struct stat st {};
    // A failed fstat is treated like a special file: the descriptor is closed, special_ is set,
    // and the source stays closed.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        special_ = true;
        ::close(fd);
        return;
    }
    fd_ = fd;
    size_ = st.st_size;
}

std::string InputFile::FailureReason() const {
    if (special_) return "not a regular file";
    // A socket cannot be opened at all.
    if (error_ == ENXIO) return "not a regular file";
    // A missing file or path is no failure to report, so it gives an empty reason.
    if (error_ == 0 || error_ == ENOENT || error_ == ENOTDIR) return {};
    return std::strerror(error_);
}

InputFile::~InputFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::size_t InputFile::ReadAt(std::int64_t offset, void* out, std::size_t n) const {
    if (fd_ < 0 || offset < 0) return 0;
    std::size_t done = 0;
    auto* bytes = static_cast<unsigned char*>(out);
    // pread leaves the descriptor's offset alone. The loop retries after an interrupt and stops at
    // end of file or on an error, returning the partial count.
    while (done < n) {
        const ssize_t got =
            ::pread(fd_, bytes + done, n - done, static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

void ForEachLine(const ByteSource& source, std::size_t maxLine, const std::function<bool(std::string_view)>& line) {
    constexpr std::size_t kChunk = std::size_t{64} * 1024;
    std::string chunk(kChunk, '\0');
    std::string current;
    bool open = false;     // a line has begun and not yet ended
    bool afterCr = false;  // the last byte was a CR, so an LF right after it ends nothing
    for (std::int64_t offset = 0;;) {
        const std::size_t got = source.ReadAt(offset, chunk.data(), kChunk);
        if (got == 0) break;
        offset += static_cast<std::int64_t>(got);
        const std::string_view bytes(chunk.data(), got);
        std::size_t i = 0;
        // A CR that ended the previous chunk pairs with an LF at the start of this one, so "a\r"
        // then "\nb" give the lines "a" and "b".
        if (afterCr && bytes[0] == '\n') i = 1;
        afterCr = false;
        while (i < bytes.size()) {
            const std::size_t end = bytes.find_first_of("\r\n", i);
            const std::string_view part =
                bytes.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i);
            // Bytes beyond maxLine are dropped, but the line still ends only at the next break.
            if (current.size() < maxLine) current.append(part.substr(0, maxLine - current.size()));
            if (end == std::string_view::npos) {
                // Only a non-empty tail opens a line, so text ending in a break yields no extra
                // empty line, while "a\n\nb" still yields "a", "" and "b".
                open = open || !part.empty();
                break;
            }
            if (!line(current)) return;
            current.clear();
            open = false;
            i = end + 1;
            if (bytes[end] == '\r') {
                if (i < bytes.size() && bytes[i] == '\n')
                    ++i;
                else if (i == bytes.size())
                    afterCr = true;
            }
        }
    }
    // The last unterminated line is passed on; its return value no longer matters.
    if (open) line(current);
}

bool RegularFileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace tabulo
