#include "metadata/ArchiveMembers.h"

#include <archive.h>
#include <archive_entry.h>

#include "metadata/ArchiveReader.h"

namespace tabulo {

namespace {

// A zip archive without members: its end record alone (and the archive's comment). libarchive's
// seeking zip reader does not take it for an archive.
bool IsEmptyZip(const ByteSource& source) {
    const std::string end = source.Read(0, 22);
    if (end.size() != 22 || end.compare(0, 4, "PK\x05\x06") != 0) return false;
    const auto byte = [&end](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(end[i])); };
    const unsigned entries = byte(10) | byte(11) << 8;
    const unsigned commentLength = byte(20) | byte(21) << 8;
    return entries == 0 && source.Size() == 22 + static_cast<std::int64_t>(commentLength);
}

}  // namespace

std::optional<std::vector<ArchiveMember>> ListArchiveMembers(const ByteSource& source, const StopRequest& stop) {
    ArchiveReader reader(source, ArchiveReader::Formats::Archives, stop);
    if (!reader.IsOpen()) return IsEmptyZip(source) ? std::optional(std::vector<ArchiveMember>{}) : std::nullopt;
    std::vector<ArchiveMember> members;
    for (bool first = true;; first = false) {
        const ArchiveReader::Next next = reader.NextEntry();
        // Failing at once means the format was not recognised; later, the rest is damaged.
        if (next == ArchiveReader::Next::Failed && first) return std::nullopt;
        // Any file that starts with 1 KiB of zero bytes reads as an empty tar archive: an empty
        // tar is therefore taken for no archive.
        if (next == ArchiveReader::Next::End && first && reader.IsTar()) return std::nullopt;
        if (next == ArchiveReader::Next::End || next == ArchiveReader::Next::Failed) break;
        if (next == ArchiveReader::Next::Skip) continue;
        archive_entry* entry = reader.Current();
        if (archive_entry_filetype(entry) == AE_IFDIR) continue;
        ArchiveMember member;
        member.name = ArchiveReader::PathOf(entry);
        if (archive_entry_size_is_set(entry)) {
            member.size = archive_entry_size(entry);
        } else {
            // Some archives state a member's size only after its data: count it.
            const auto counted = reader.CountData();
            if (!counted) continue;
            member.size = *counted;
        }
        if (archive_entry_mtime_is_set(entry)) member.mtime = static_cast<std::int64_t>(archive_entry_mtime(entry));
        members.push_back(std::move(member));
    }
    return members;
}

std::optional<std::vector<ArchiveMember>> LibArchiveLister::ListMembers(const std::string& path,
                                                                        const StopRequest& stop) {
    const InputFile file(path);
    if (!file.IsOpen()) {
        // A FIFO or device is simply no archive; a file that may not be read is worth a word.
        if (!file.IsSpecial() && observer_) {
            if (const std::string reason = file.FailureReason(); !reason.empty())
                observer_->FileUnreadable(path, reason);
        }
        return std::nullopt;
    }
    return ListArchiveMembers(file, stop);
}

}  // namespace tabulo
