#pragma once

#include <optional>
#include <vector>

#include "engine/RunServices.h"
#include "metadata/ByteSource.h"

namespace tabulo {

// The file members of an archive of any kind libarchive reads (zip, tar with its compressions,
// 7z, rar, cab, iso, cpio, ar, lha, xar, warc): folder entries left out, members of the
// archive's folders included, in the archive's order, with their uncompressed 64-bit sizes and
// modification times. A damaged member is left out; data that is not such an archive gives none.
// Zip archives are listed from their central directory, so no member's data is read; `stop` is
// asked within the reads of other archives (a compressed tar must be decompressed to be listed).
std::optional<std::vector<ArchiveMember>> ListArchiveMembers(const ByteSource& source, const StopRequest& stop = {});

// Lists the archives on disk; an archive that cannot be read for want of permission is named to
// the observer, when one is given.
class LibArchiveLister : public ArchiveLister {
  public:
    explicit LibArchiveLister(RunObserver* observer = nullptr) : observer_(observer) {}
    std::optional<std::vector<ArchiveMember>> ListMembers(const std::string& path, const StopRequest& stop) override;

  private:
    RunObserver* observer_;
};

}  // namespace tabulo
