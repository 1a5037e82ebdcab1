#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/MetadataRecords.h"

namespace tabulo {

// The counters and totals of the run in progress; kept after the run until the next one.
//
// AbortRequested belongs to whoever starts runs: Esc and Cancel set it, from any thread and at
// any moment, and a run stops at its next check. A run never clears it, so a request made before
// the run's first check still counts; the starter clears it before it starts the next run.
struct RunState {
    std::string StartDir;
    std::int32_t FileCount = 0;
    std::int32_t FolderCount = 0;
    std::int64_t TotalSize = 0;
    std::int32_t Level = 0;
    std::atomic<bool> AbortRequested{false};
    std::uint32_t ClusterSize = 0;
    // Folder paths of the folders-only layout and the "<DIR>" rows of the DOS-like layout;
    // none when no list exists.
    std::optional<std::vector<std::string>> SubfolderList;
    // The folder being printed as readers reach its files: empty for its own path, or a path
    // through its open handle ("/proc/self/fd/N/") for a folder deeper than a path can name.
    std::string AccessDir;
    // Set while a run uses this state, so a second run cannot start inside the first.
    std::atomic<bool> Running{false};
    // The metadata of the file being formatted.
    MetadataRecords Metadata;

    // Counters and totals to 0, Level 0; AbortRequested stays as the starter left it.
    void Reset() {
        FileCount = 0;
        FolderCount = 0;
        TotalSize = 0;
        Level = 0;
    }
};

}  // namespace tabulo
