#include "document/AtomicFile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/TabuloError.h"
#include "platform/WriteTarget.h"

namespace tabulo {

namespace {

// The temporary files being written, kept where a signal handler can reach them without taking a
// lock or allocating: a slot is Free, being Filled by its owner, Ready to be removed, or Taken by
// whoever removes or releases it.
enum SlotState : int { kFree, kFilled, kReady, kTaken };
struct TemporarySlot {
    std::atomic<int> state{kFree};
    char path[PATH_MAX];
};
constexpr int kSlots = 8;
TemporarySlot gTemporaries[kSlots];

int RegisterTemporary(const std::string& path) {
    if (path.size() >= PATH_MAX) return -1;
    for (int i = 0; i < kSlots; ++i) {
        int expected = kFree;
        if (!gTemporaries[i].state.compare_exchange_strong(expected, kFilled)) continue;
        std::memcpy(gTemporaries[i].path, path.c_str(), path.size() + 1);
        gTemporaries[i].state.store(kReady);
        return i;
    }
    return -1;
}

void ReleaseTemporary(int slot) {
    if (slot < 0) return;
    int expected = kReady;
    // When a signal handler has taken the slot, the program is ending: leave it to the handler.
    if (gTemporaries[slot].state.compare_exchange_strong(expected, kTaken)) gTemporaries[slot].state.store(kFree);
}

std::string Describe(const std::string& path, const std::string& reason) {
    return "cannot write '" + path + "': " + reason;
}

}  // namespace

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)), target_(ResolveWriteTarget(path_)) {
    struct stat existing {};
    const bool exists = !target_.empty() && ::stat(target_.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) throw TabuloError(Failure(EISDIR));
    if (exists && S_ISSOCK(existing.st_mode)) throw TabuloError(Describe(path_, "it is a socket"));
    if (exists && !S_ISREG(existing.st_mode)) {
        // A device or FIFO receives the content as it is written; it is never replaced.
        fd_ = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd_ < 0) throw TabuloError(Failure(errno));
        inPlace_ = true;
        done_ = true;
        return;
    }
    if (exists) {
        if (const int error = ReplaceError(target_)) throw TabuloError(Failure(error));
    }
    // The temporary name stays within the file system's limit of 255 bytes per name.
    const std::string folder = FolderOfPath(target_);
    const std::string name = target_.substr(target_.rfind('/') + 1).substr(0, 200);
    temp_ = folder + "/." + name + ".tabulo-XXXXXX";
    fd_ = ::mkostemp(temp_.data(), O_CLOEXEC);
    if (fd_ < 0) {
        const int error = errno;
        // The folder, not the file, may be what cannot be written.
        if (error == EACCES || error == EPERM || error == EROFS) {
            throw TabuloError(Describe(path_, "cannot create a file in '" + folder + "': " + std::strerror(error)));
        }
        throw TabuloError(Failure(error));
    }
    slot_ = RegisterTemporary(temp_);
    mode_t mode = 0;
    if (exists) {
        mode = existing.st_mode & 07777;
        // A file replaced by root stays its owner's; where the owner cannot be given (another
        // user's writable file), the new file is the writer's, without set-id bits.
        if ((existing.st_uid != ::geteuid() || existing.st_gid != ::getegid()) &&
            ::fchown(fd_, existing.st_uid, existing.st_gid) != 0) {
            mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
        }
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd_, mode);
}

AtomicFile::~AtomicFile() {
    CloseFd();
    if (!done_) {
        ReleaseTemporary(slot_);
        ::unlink(temp_.c_str());
    }
}

void AtomicFile::CloseFd() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::string AtomicFile::Failure(int error) const {
    return Describe(path_, std::strerror(error));
}

void AtomicFile::Commit() {
    if (inPlace_) {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) throw TabuloError(Failure(errno));
        return;
    }
    const bool synced = ::fsync(fd_) == 0;
    const int syncError = errno;
    const int fd = fd_;
    fd_ = -1;
    const bool closed = ::close(fd) == 0;
    const int closeError = errno;
    if (!synced) throw TabuloError(Failure(syncError));
    if (!closed) throw TabuloError(Failure(closeError));
    if (::rename(temp_.c_str(), target_.c_str()) != 0) throw TabuloError(Failure(errno));
    ReleaseTemporary(slot_);
    done_ = true;
    // Make the rename itself durable.
    const int dir = ::open(FolderOfPath(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

std::string AtomicFile::KeepPartial() {
    CloseFd();
    if (done_) return {};
    const std::string partial = target_ + ".partial";
    ReleaseTemporary(slot_);
    done_ = true;
    if (::rename(temp_.c_str(), partial.c_str()) == 0) return partial;
    ::unlink(temp_.c_str());
    return {};
}

void AtomicFile::RemoveTemporaries() noexcept {
    for (TemporarySlot& slot : gTemporaries) {
        int expected = kReady;
        if (slot.state.compare_exchange_strong(expected, kTaken)) ::unlink(slot.path);
    }
}

void WriteFileAtomically(const std::string& path, const std::function<void(ByteSink&)>& write) {
    AtomicFile file(path);
    FdSink sink(file.Fd());
    write(sink);
    if (!sink.Flush()) throw TabuloError(file.Failure(sink.Error()));
    file.Commit();
}

}  // namespace tabulo
