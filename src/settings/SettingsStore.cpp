/*
 * Keeps settings in one registry-format text file and lets callers edit it one key at a time.
 * OpenKey reads the file into a snapshot and returns a StoreKey; reads come from that snapshot,
 * and each write is applied to it and recorded as an operation. Close, or the destructor, hands
 * the recorded operations to Commit. Commit takes a lock file, rereads the file, replays the
 * operations on the fresh tree and writes only when the serialized text has changed, through a
 * temporary file and a rename. A copy is kept first when the file was damaged, and writers that
 * change different values keep each other's changes.
 */
#include "settings/SettingsStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/Utf8.h"
#include "platform/WriteTarget.h"

namespace tabulo {

namespace {

// A settings file is small; anything bigger than this is not one and is never replaced.
constexpr off_t kMaxFileSize = 16 * 1024 * 1024;
// Commit waits at most this long for the lock file.
constexpr auto kLockPatience = std::chrono::seconds(10);
// Damaged copies are named ".damaged", then ".damaged.1" through ".damaged.99".
constexpr int kMaxBackups = 100;

struct FileContent {
    bool exists = false;
    int error = 0;         // errno of a failed read; 0 when read (or absent)
    bool special = false;  // a FIFO, device or socket: never read
    std::string bytes;
    // A missing file keeps 0600, which becomes the permission of a newly written file.
    mode_t mode = 0600;

    // An empty result means the content is usable, either read or absent.
    std::string Problem() const { return special ? "not a regular file" : error != 0 ? std::strerror(error) : ""; }
};

FileContent ReadWhole(const std::string& path) {
    FileContent content;
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // A missing file (ENOENT) is not an error: exists stays false and the file will be
        // created.
        if (errno == ENXIO)
            content.special = true;  // a socket
        else if (errno != ENOENT)
            content.error = errno;
        return content;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        content.error = errno;
    } else if (S_ISDIR(st.st_mode)) {
        content.error = EISDIR;
    } else if (!S_ISREG(st.st_mode)) {
        content.special = true;
    } else if (st.st_size > kMaxFileSize) {
        content.error = EFBIG;
    } else {
        content.exists = true;
        // The permission bits are kept so that a rewrite can give them to the new file.
        content.mode = st.st_mode & 07777;
        char buffer[65536];
        while (true) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                content.error = errno;
                // A failed read clears exists and leaves the error set.
                content.exists = false;
                break;
            }
            if (n == 0) break;
            content.bytes.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return content;
}

std::string BaseName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Makes the folder and its missing parents (private to the user, as settings are).
bool MakeFolders(const std::string& folder) {
    struct stat st {};
    // An existing path must be a directory; otherwise errno becomes ENOTDIR and the result is
    // false.
    if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode) || (errno = ENOTDIR, false);
    if (errno != ENOENT) return false;
    const std::string parent = FolderOfPath(folder);
    // Recursion stops when FolderOfPath returns its own argument, as at the top folder.
    if (parent != folder && !MakeFolders(parent)) return false;
    // EEXIST is accepted because another process may have made the folder meanwhile.
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes counts as failure, which keeps the loop from spinning.
        if (n <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// An exclusive advisory lock on "<file>.lock", held while it lives.
class FileLock {
  public:
    explicit FileLock(const std::string& path) {
        // The lock file lives beside the target and is never removed.
        fd_ = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            error_ = errno;
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + kLockPatience;
        auto pause = std::chrono::milliseconds(1);
        // Non-blocking attempts back off through 1, 2, 4, … 32, then 50 ms, until the deadline;
        // running out of time is reported as EBUSY.
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR) continue;
            if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
                error_ = errno == EWOULDBLOCK ? EBUSY : errno;
                return;
            }
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::milliseconds(50));
        }
        locked_ = true;
    }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Locked() const { return locked_; }
    int Error() const { return error_; }

  private:
    int fd_ = -1;
    bool locked_ = false;
    int error_ = 0;
};

std::string TempPrefix(const std::string& target) {
    return "." + BaseName(target) + ".tmp-";
}

// Removes temporary files that a writer killed before its rename left behind. Runs under the lock,
// so no live writer owns one.
void RemoveStaleTemps(const std::string& target) {
    const std::string folder = FolderOfPath(target);
    const std::string prefix = TempPrefix(target);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // mkostemp fills exactly six characters, so only names of the prefix plus six characters
        // are removed; for settings.reg the prefix is ".settings.reg.tmp-".
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
            ::unlink((folder + "/" + name).c_str());
        }
    }
    ::closedir(dir);
}

// Keeps a copy of a damaged file beside it before it is replaced; false when no copy could be made.
bool KeepDamagedCopy(const std::string& target, const FileContent& content) {
    for (int n = 0; n < kMaxBackups; ++n) {
        const std::string backup = target + ".damaged" + (n == 0 ? std::string() : "." + std::to_string(n));
        // O_EXCL never overwrites an earlier copy; an existing name moves on to the next number.
        const int fd = ::open(backup.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, content.mode);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        const bool ok = WriteAll(fd, content.bytes) && ::fsync(fd) == 0;
        ::close(fd);
        // An incomplete copy is removed.
        if (!ok) ::unlink(backup.c_str());
        return ok;
    }
    // All kMaxBackups names are taken.
    errno = EEXIST;
    return false;
}

// Replaces the file by `text`: temporary file in the same folder, fsync, rename over the file,
// fsync of the folder so the rename itself survives a crash.
bool ReplaceFile(const std::string& target, const std::string& text, mode_t mode) {
    const std::string folder = FolderOfPath(target);
    std::string temp = folder + "/" + TempPrefix(target) + "XXXXXX";
    // mkostemp replaces the XXXXXX in place, in the string's own buffer.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    ::fchmod(fd, mode);  // keeps the file's permissions; a file system without them keeps its own
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    // The write's errno is saved before close can change it.
    const int writeError = errno;
    if (::close(fd) != 0 && ok) ok = false;
    if (!ok || ::rename(temp.c_str(), target.c_str()) != 0) {
        // Reports the write's error when the write failed, and the rename's error otherwise.
        const int error = ok ? errno : writeError;
        ::unlink(temp.c_str());
        errno = error;
        return false;
    }
    // Syncing the folder is best effort: once the rename has succeeded, failure here is ignored.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

RegistryTree ParseContent(const FileContent& content, bool* damaged) {
    bool d = false;
    RegistryTree tree = RegistryTree::Parse(content.bytes, d);
    if (damaged) *damaged = d;
    return tree;
}

}  // namespace

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)) {}

std::string SettingsStore::DefaultPath() {
    // Lookup order: a non-empty TABULO_SETTINGS, then an absolute XDG_CONFIG_HOME (relative ones
    // are skipped), then HOME, then the password entry. Without a home folder the result is empty.
    if (const char* explicitPath = std::getenv("TABULO_SETTINGS"); explicitPath && *explicitPath) {
        return explicitPath;
    }
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/') {
        return std::string(config) + "/tabulo/settings.reg";
    }
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h) {
        home = h;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) {
        home = pw->pw_dir;
    }
    if (home.empty()) return {};
    return home + "/.config/tabulo/settings.reg";
}

RegistryTree SettingsStore::Read(bool* damaged) const {
    const FileContent content = ReadWhole(path_);
    // Only the first problem seen is kept.
    if (readProblem_.empty()) readProblem_ = content.Problem();
    return ParseContent(content, damaged);
}

std::unique_ptr<StoreKey> SettingsStore::OpenKey(std::string_view path, bool create) {
    std::vector<std::string> names;
    // The root path (no names) and paths that do not split both give null.
    if (!RegistryTree::SplitPath(path, names) || names.empty()) return nullptr;
    RegistryTree snapshot = Read();
    if (!create && !snapshot.Find(path)) return nullptr;
    std::unique_ptr<StoreKey> key(new StoreKey(*this, std::string(path), create, std::move(snapshot)));
    // A snapshot in which the key cannot be found or made gives null.
    return key->key_ ? std::move(key) : nullptr;
}

void SettingsStore::Apply(RegistryKey& key, const WriteOp& op) {
    if (const auto* set = std::get_if<SetOp>(&op)) {
        key.SetValue(set->value);
    } else if (const auto* del = std::get_if<DeleteOp>(&op)) {
        // Deletes by case-insensitive name; DeleteAllOp clears values but keeps subkeys.
        std::erase_if(key.values, [&](const RegistryValue& v) { return utf8::EqualIgnoreCase(v.name, del->name); });
    } else {
        key.values.clear();
    }
}

bool SettingsStore::Fail(const std::string& reason) {
    lastError_ = "cannot save settings to '" + path_ + "': " + reason;
    return false;
}

bool SettingsStore::Commit(const std::string& keyPath, bool create, const std::vector<WriteOp>& ops) {
    // With writing disabled, or nothing to do, the call succeeds without touching the file. A
    // create with no operations still commits, so the key gets made.
    if (!writable_ || (ops.empty() && !create)) return true;
    // A settings file kept elsewhere and linked here is updated, and the link stays.
    const std::string target = ResolveWriteTarget(path_);
    if (!MakeFolders(FolderOfPath(target))) return Fail(std::strerror(errno));
    const FileLock lock(target);
    if (!lock.Locked()) {
        return Fail(lock.Error() == EBUSY ? "another program holds its lock" : std::strerror(lock.Error()));
    }
    const FileContent content = ReadWhole(target);
    // An unreadable file is refused rather than overwritten.
    if (const std::string problem = content.Problem(); !problem.empty()) {
        return Fail("the file cannot be read: " + problem);
    }
    if (content.exists) {
        // A nonzero result from ReplaceError stops the save with that error's text.
        if (const int error = ReplaceError(target)) return Fail(std::strerror(error));
    }
    bool damaged = false;
    RegistryTree tree = ParseContent(content, &damaged);
    // before and after are compared, so rewriting identical data leaves the file, even a damaged
    // one, untouched.
    const std::string before = tree.Serialize();
    // Operations are replayed on the file as it is now rather than on the snapshot, which keeps
    // changes other processes made since OpenKey.
    RegistryKey* key = create ? tree.Create(keyPath) : tree.Find(keyPath);
    if (!key) return true;  // the key was removed meanwhile: nothing to write into
    for (const WriteOp& op : ops)
        Apply(*key, op);
    const std::string after = tree.Serialize();
    if (after == before) return true;
    // Rewriting a damaged file drops the lines that did not parse, so a copy of the old bytes is
    // kept first.
    if (damaged && !KeepDamagedCopy(target, content)) {
        return Fail(std::string("cannot keep a copy of the damaged file: ") + std::strerror(errno));
    }
    // Stale temporary files are removed here, while the lock is held.
    RemoveStaleTemps(target);
    if (!ReplaceFile(target, after, content.mode)) return Fail(std::strerror(errno));
    return true;
}

StoreKey::StoreKey(SettingsStore& store, std::string path, bool create, RegistryTree snapshot)
    : store_(store), path_(std::move(path)), create_(create), snapshot_(std::move(snapshot)) {
    // Create works in the snapshot too, so a newly created key can be read from at once.
    key_ = create_ ? snapshot_.Create(path_) : snapshot_.Find(path_);
}

StoreKey::~StoreKey() {
    // The destructor commits, but its result is lost; call Close to learn whether the save worked.
    Close();
}

std::optional<std::string> StoreKey::ReadText(std::string_view name) const {
    const RegistryValue* v = key_->FindValue(name);
    // A missing value reads as an empty string and a value of another kind as nullopt, whereas
    // ReadInteger returns nullopt for a missing value.
    if (!v) return std::string();
    if (v->kind != ValueKind::Text) return std::nullopt;
    return v->text;
}

std::optional<std::int32_t> StoreKey::ReadInteger(std::string_view name) const {
    const RegistryValue* v = key_->FindValue(name);
    if (!v || v->kind != ValueKind::Integer) return std::nullopt;
    return v->integer;
}

std::optional<bool> StoreKey::ReadBool(std::string_view name) const {
    const auto n = ReadInteger(name);
    if (!n) return std::nullopt;
    // Any nonzero integer reads as true.
    return *n != 0;
}

void StoreKey::Record(SettingsStore::WriteOp op) {
    // A value name with a control character cannot be written to the file; such a write is dropped.
    if (const auto* set = std::get_if<SettingsStore::SetOp>(&op)) {
        for (unsigned char c : set->value.name) {
            if (c < 0x20 || c == 0x7F) return;
        }
    }
    // Applying the operation to the snapshot lets later reads see the write; the recorded copy is
    // replayed by Commit.
    SettingsStore::Apply(*key_, op);
    ops_.push_back(std::move(op));
}

void StoreKey::WriteText(std::string_view name, std::string_view text) {
    RegistryValue v;
    v.name = name;
    v.kind = ValueKind::Text;
    // Text is cut at the first NUL: "ab\0c" is stored as "ab".
    v.text = text.substr(0, text.find('\0'));  // a registry text ends at a NUL
    Record(SettingsStore::SetOp{std::move(v)});
}

void StoreKey::WriteInteger(std::string_view name, std::int32_t value) {
    RegistryValue v;
    v.name = name;
    v.kind = ValueKind::Integer;
    v.integer = value;
    Record(SettingsStore::SetOp{std::move(v)});
}

void StoreKey::DeleteValue(std::string_view name) {
    Record(SettingsStore::DeleteOp{std::string(name)});
}

void StoreKey::DeleteAllValues() {
    Record(SettingsStore::DeleteAllOp{});
}

bool StoreKey::Close() {
    // A second Close returns true without committing again, so the operations are written at most
    // once.
    if (closed_) return true;
    closed_ = true;
    return store_.Commit(path_, create_, ops_);
}

}  // namespace tabulo
