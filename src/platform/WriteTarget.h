#pragma once

#include <string>

namespace tabulo {

// The file a write to `path` changes: symbolic links are followed (a chain of them too, relative
// ones from the link's folder) to the name they end at, which need not exist yet. So a file kept
// elsewhere and linked here is updated and the link stays.
std::string ResolveWriteTarget(std::string path);

// 0 when the existing regular file at `target` may be replaced: the user could write it in place,
// as cp asks; otherwise the errno that says why not (EACCES for a read-only file, EROFS, ...).
int ReplaceError(const std::string& target);

// The folder part of a path ("." for a bare name, "/" for a name in the root).
std::string FolderOfPath(const std::string& path);

}  // namespace tabulo
