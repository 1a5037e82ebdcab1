/*
 * Uses POSIX readlink and faccessat to find which file a write to a path would change, whether
 * that file may be replaced, and which folder holds it.
 */
#include "platform/WriteTarget.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace tabulo {

std::string ResolveWriteTarget(std::string path) {
    // At most 40 links are followed; a chain that loops stops there and returns the last name
    // reached.
    for (int hops = 0; hops < 40; ++hops) {
        char target[4096];
        const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
        // readlink fails when path is not a link or does not exist; either way path is the final
        // name.
        if (n <= 0) break;
        std::string next(target, static_cast<std::size_t>(n));
        if (next[0] != '/') {
            const auto slash = path.rfind('/');
            // A relative target is taken from the link's own folder. A link named without a slash
            // keeps the target relative to the working directory.
            next = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + next;
        }
        path = std::move(next);
    }
    return path;
}

int ReplaceError(const std::string& target) {
    // The effective ids decide, as they decide for an open.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0) return 0;
    // A missing file is no obstacle to writing, so ENOENT also gives 0.
    return errno == ENOENT ? 0 : errno;
}

std::string FolderOfPath(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    // "/a/b" gives "/a", "/b" gives "/" and "b" gives ".".
    return path.substr(0, slash);
}

}  // namespace tabulo
