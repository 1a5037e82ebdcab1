/*
 * Reads a catalog line by line from a descriptor, in chunks of 64 KiB. NextLine scans buffer_ from
 * position_ for CR, LF or CRLF and calls Fill when it needs more bytes. It hands each line to
 * Give, which counts it, refuses one over kMaxLineBytes, and converts text that is not valid UTF-8
 * from Windows-1252. The view it returns points into buffer_ or converted_, so it holds only until
 * the next call. FromText reads text already in memory the same way.
 */
#include "catalog/CatalogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/TabuloError.h"
#include "platform/Utf8.h"

namespace tabulo {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

TabuloError ReadFailure(const std::string& path, const std::string& reason) {
    return TabuloError("cannot read catalog '" + path + "': " + reason);
}

}  // namespace

CatalogFile::CatalogFile(const std::string& path) : path_(path) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below.
    fd_ = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd_ < 0) throw ReadFailure(path, std::strerror(path.empty() ? ENOENT : errno));
    struct stat st {};
    std::string refusal;
    if (::fstat(fd_, &st) != 0)
        refusal = std::strerror(errno);
    else if (S_ISDIR(st.st_mode))
        refusal = std::strerror(EISDIR);
    else if (!S_ISREG(st.st_mode))
        refusal = "not a regular file";
    if (!refusal.empty()) {
        ::close(fd_);
        fd_ = -1;
        throw ReadFailure(path, refusal);
    }
}

CatalogFile CatalogFile::FromText(std::string text) {
    CatalogFile file;
    file.buffer_ = std::move(text);
    // With atEnd_ set, Fill never reads, so the text is taken as the whole file.
    file.atEnd_ = true;
    return file;
}

CatalogFile::CatalogFile(CatalogFile&& other) noexcept
    : path_(std::move(other.path_)),
      fd_(other.fd_),
      buffer_(std::move(other.buffer_)),
      position_(other.position_),
      atEnd_(other.atEnd_),
      started_(other.started_),
      lineNumber_(other.lineNumber_) {
    // The moved-from object gives up the descriptor, so only one destructor closes it.
    other.fd_ = -1;
}

CatalogFile::~CatalogFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool CatalogFile::Fill() {
    if (atEnd_) return false;
    // Consumed bytes are dropped first, so the buffer holds the unread tail plus at most one new
    // chunk.
    buffer_.erase(0, position_);
    position_ = 0;
    const std::size_t kept = buffer_.size();
    buffer_.resize(kept + kChunk);
    ssize_t n = 0;
    do {
        n = ::read(fd_, buffer_.data() + kept, kChunk);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        const int error = errno;
        buffer_.resize(kept);
        // The buffer returns to its unread bytes; the message names the line being read, one past
        // the last given.
        throw TabuloError("line " + std::to_string(lineNumber_ + 1) + " of '" + path_ + "': " + std::strerror(error));
    }
    buffer_.resize(kept + static_cast<std::size_t>(n));
    // A zero-byte read marks the end, so later calls return false without reading.
    if (n == 0) atEnd_ = true;
    return n > 0;
}

bool CatalogFile::Give(std::string_view raw, std::string_view& line) {
    ++lineNumber_;
    if (raw.size() > kMaxLineBytes) {
        throw TabuloError("line " + std::to_string(lineNumber_) + " of '" + path_ + "': longer than " +
                          std::to_string(kMaxLineBytes) + " bytes");
    }
    if (utf8::IsValid(raw)) {
        line = raw;
    } else {
        // The converted text is kept in a member, so the view stays valid after this call returns.
        converted_ = utf8::FromWindows1252(raw);
        line = converted_;
    }
    return true;
}

bool CatalogFile::NextLine(std::string_view& line) {
    for (;;) {
        if (!started_) {
            // The byte order mark, once its three bytes are there (or the file is shorter).
            if (buffer_.size() < 3 && Fill()) continue;
            started_ = true;
            // On a shorter buffer the comparison simply fails, so a file under three bytes has no
            // mark.
            if (buffer_.compare(0, 3, "\xEF\xBB\xBF") == 0) position_ = 3;
        }
        const std::size_t end = buffer_.find_first_of("\r\n", position_);
        if (end != std::string::npos) {
            // A CR at the end of what was read may be followed by the LF of the same line end.
            if (buffer_[end] == '\r' && end + 1 == buffer_.size() && Fill()) continue;
            const std::string_view raw = std::string_view(buffer_).substr(position_, end - position_);
            const bool crlf = buffer_[end] == '\r' && end + 1 < buffer_.size() && buffer_[end + 1] == '\n';
            position_ = end + (crlf ? 2 : 1);
            return Give(raw, line);
        }
        // A line with no line end that is longer than the limit goes to Give, which throws, so the
        // buffer does not grow without bound.
        if (buffer_.size() - position_ > kMaxLineBytes) {
            return Give(std::string_view(buffer_).substr(position_), line);  // refuses it
        }
        if (Fill()) continue;
        // At the end, no bytes left means no more lines; otherwise the final line without a line
        // end is still given.
        if (position_ >= buffer_.size()) return false;
        const std::string_view raw = std::string_view(buffer_).substr(position_);
        position_ = buffer_.size();
        return Give(raw, line);
    }
}

}  // namespace tabulo
