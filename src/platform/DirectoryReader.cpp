/*
 * Lists one folder through a single open handle and answers questions about its entries lazily.
 * Read or ReadAt opens the folder and ReadEntries fills two stores in one pass: names_, all names
 * packed end to end, and records_, one Record per entry pointing into names_. Later calls (KindOf,
 * IsHiddenOrSystem, Stat, Prefetch) go through Resolve, which runs statx on an entry at most once
 * and caches the answer in its Record. On vfat and ntfs3 it then swaps the attributes built from
 * the mode for the file system's own DOS attribute bits.
 */
#include "platform/DirectoryReader.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>

namespace tabulo {

namespace {

// Compared with statfs f_type in ReadEntries to choose FsKind::Vfat, and the next constant to
// choose FsKind::Ntfs3.
constexpr long kMsdosMagic = 0x4d44;
constexpr long kNtfs3Magic = 0x7366746e;

// Laid out as the kernel writes one getdents64 record; the name runs past the declared single char
// up to its NUL.
struct LinuxDirent64 {
    std::uint64_t ino;
    std::int64_t off;
    unsigned short reclen;
    unsigned char type;
    char name[1];
};

}  // namespace

DirectoryReader::~DirectoryReader() {
    Close();
}

void DirectoryReader::ReleaseEntries() {
    // Swapping with empty objects gives the memory back, where clear in Close keeps the capacity
    // for the next Read.
    std::string().swap(names_);
    std::vector<Record>().swap(records_);
}

void DirectoryReader::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    names_.clear();
    records_.clear();
}

bool DirectoryReader::Read(const std::string& path) {
    // Drops any folder and entries still held, so one reader can be reused for folder after
    // folder.
    Close();
    fd_ = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return false;
    return ReadEntries();
}

bool DirectoryReader::ReadAt(int parentFd, const char* name, bool followLink) {
    Close();
    fd_ = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
    if (fd_ < 0) return false;
    return ReadEntries();
}

bool DirectoryReader::ReadEntries() {
    struct statfs fs {};
    fsKind_ = FsKind::Other;
    if (::fstatfs(fd_, &fs) == 0) {
        if (fs.f_type == kMsdosMagic)
            fsKind_ = FsKind::Vfat;
        else if (fs.f_type == kNtfs3Magic)
            fsKind_ = FsKind::Ntfs3;
    }
    // One buffer per thread, so readers on different threads never share it; alignas keeps each
    // record's 64-bit fields aligned.
    alignas(8) static thread_local char buffer[32768];
    for (;;) {
        // Loops until getdents64 returns 0; a large folder takes several calls, each appending to
        // the same stores.
        const long n = ::syscall(SYS_getdents64, fd_, buffer, sizeof buffer);
        if (n < 0) {
            const int error = errno;
            // Close may change errno, so the error of the failed read is saved and put back for
            // the caller.
            Close();
            errno = error;
            return false;
        }
        if (n == 0) break;
        for (long offset = 0; offset < n;) {
            const auto* d = reinterpret_cast<const LinuxDirent64*>(buffer + offset);
            // Advances by the record's own length, since records vary with the length of their
            // names.
            offset += d->reclen;
            const char* name = d->name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
            const std::size_t length = std::strlen(name);
            Record r{};
            r.nameOffset = names_.size();
            r.nameLength = static_cast<std::uint32_t>(length);
            r.dtype = d->type;
            names_.append(name, length + 1);  // with its NUL, so the name can be passed to the system as it is
            records_.push_back(r);
        }
    }
    return true;
}

std::uint32_t DirectoryReader::Attributes(std::string_view name, std::uint32_t mode) const {
    std::uint32_t attr = 0;
    if ((mode & S_IWUSR) == 0) attr |= kAttrReadOnly;
    if (!name.empty() && name[0] == '.') attr |= kAttrHidden;
    return attr;
}

void DirectoryReader::Resolve(std::size_t i, bool withBirthTime) {
    Record& r = records_[i];
    // Skips work when the entry is already resolved and no birth time is wanted, the birth time
    // was asked for before, or the stat failed. A failed entry is not retried just for a birth
    // time.
    if (r.resolved && (!withBirthTime || r.hasBirthTime || !r.statOk)) return;
    const char* name = names_.data() + r.nameOffset;

    struct statx sx {};
    const unsigned mask = STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_MTIME | STATX_ATIME | STATX_CTIME |
                          (withBirthTime ? STATX_BTIME : 0u);
    // A link is followed to its target; a dangling link is examined itself.
    bool ok = ::statx(fd_, name, AT_STATX_SYNC_AS_STAT, mask, &sx) == 0;
    bool dangling = false;
    // Only when following the link fails: a second statx without following. If it succeeds, the
    // entry is taken as a dangling link and its own facts are used.
    if (!ok) dangling = ok = ::statx(fd_, name, AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT, mask, &sx) == 0;

    r.resolved = true;
    r.statOk = ok;
    r.statError = ok ? 0 : errno;
    r.hasBirthTime = withBirthTime;
    if (!ok) {
        // With no stat at all, the kind falls back on the directory-entry type: only DT_DIR counts
        // as a folder.
        r.kind = r.dtype == DT_DIR ? Kind::Folder : Kind::File;
        return;
    }
    if (S_ISDIR(sx.stx_mode)) {
        r.kind = (r.dtype == DT_LNK) ? Kind::FolderLink : Kind::Folder;
        // A file system that leaves d_type unknown gives no link hint, so a separate non-following
        // fstatat tells whether this folder was reached through a link.
        if (r.dtype == DT_UNKNOWN) {
            struct stat own {};
            if (::fstatat(fd_, name, &own, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(own.st_mode)) {
                r.kind = Kind::FolderLink;
            }
        }
    } else {
        r.kind = Kind::File;
    }
    FileStat& st = r.stat;
    st.size = static_cast<std::int64_t>(sx.stx_size);
    st.mtime = sx.stx_mtime.tv_sec;
    st.atime = sx.stx_atime.tv_sec;
    st.ctime = sx.stx_ctime.tv_sec;
    st.isLink = r.dtype == DT_LNK || (dangling && S_ISLNK(sx.stx_mode));
    st.birthTime.reset();
    if (withBirthTime && (sx.stx_mask & STATX_BTIME)) st.birthTime = sx.stx_btime.tv_sec;
    // Default attributes come from the mode and a leading dot; on vfat and ntfs3 they are replaced
    // below when the file system answers.
    st.attr = Attributes(Name(i), sx.stx_mode);

    if (fsKind_ == FsKind::Vfat && r.kind == Kind::File) {
        // O_NONBLOCK so that opening a FIFO, which counts as a File here, does not wait for a
        // writer.
        const int f = ::openat(fd_, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (f >= 0) {
            std::uint32_t bits = 0;
            if (::ioctl(f, FAT_IOCTL_GET_ATTRIBUTES, &bits) == 0) st.attr = bits;
            ::close(f);
        }
    } else if (fsKind_ == FsKind::Ntfs3) {
        // getxattr takes a path, so the entry is reached through the open handle via /proc instead
        // of a full path.
        const std::string full = "/proc/self/fd/" + std::to_string(fd_) + "/" + std::string(name);
        std::uint32_t bits = 0;
        if (::getxattr(full.c_str(), "system.ntfs_attrib", &bits, sizeof bits) == sizeof bits) st.attr = bits;
    }
}

DirectoryReader::Kind DirectoryReader::KindOf(std::size_t i) {
    Record& r = records_[i];
    if (!r.resolved) {
        // DT_DIR and DT_REG settle the kind without a stat; links, unknown types and special files
        // need Resolve.
        if (r.dtype == DT_DIR) {
            r.kind = Kind::Folder;
            return r.kind;  // a folder needs no stat to be walked into
        }
        if (r.dtype == DT_REG) {
            r.kind = Kind::File;
            return r.kind;
        }
        Resolve(i, false);
    }
    return r.kind;
}

bool DirectoryReader::IsHiddenOrSystem(std::size_t i) {
    // Without DOS attributes the answer rests on the name alone, so no stat is spent.
    if (fsKind_ == FsKind::Other) {
        const std::string_view name = Name(i);
        return !name.empty() && name[0] == '.';
    }
    Resolve(i, false);
    return (records_[i].stat.attr & (kAttrHidden | kAttrSystem)) != 0;
}

void DirectoryReader::Prefetch(const std::vector<std::size_t>& indices, bool withBirthTime) {
    // Below this many entries a thread costs more than it saves.
    constexpr std::size_t kWorthAThread = 256;
    // Small lists are left to be resolved one at a time by later Stat calls.
    if (indices.size() < kWorthAThread) return;
    // Each entry has its own record, so the two halves never touch the same one.
    auto examine = [this, &indices, withBirthTime](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to; ++k)
            Resolve(indices[k], withBirthTime);
    };
    // The helper takes the upper half and this thread the lower. With 300 indices, the helper
    // resolves positions 150 to 299 and the caller 0 to 149.
    const std::size_t half = indices.size() / 2;
    std::thread helper;
    try {
        helper = std::thread(examine, half, indices.size());
    } catch (const std::system_error&) {
        examine(0, indices.size());  // no thread to be had: one at a time
        return;
    }
    examine(0, half);
    // Joins before returning, so no Resolve is still running when the caller reads the records.
    helper.join();
}

std::string DirectoryReader::LinkTarget(std::size_t i) const {
    char target[4096];
    const ssize_t n = ::readlinkat(fd_, names_.data() + records_[i].nameOffset, target, sizeof target);
    // A failed read (-1) or an empty result both give an empty string.
    return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string();
}

bool DirectoryReader::Stat(std::size_t i, FileStat& out, bool withBirthTime) {
    Resolve(i, withBirthTime);
    const Record& r = records_[i];
    if (!r.statOk) return false;
    // Copies the cached facts; the Record keeps them for later calls.
    out = r.stat;
    return true;
}

}  // namespace tabulo
