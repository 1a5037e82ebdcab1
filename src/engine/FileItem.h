#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tabulo {

// A time a file does not have (or that could not be read).
inline constexpr std::int64_t kNoTime = INT64_MIN;

// The times of a file in seconds since 1970, kept for machine-readable lists.
struct FileTimes {
    std::int64_t modified = kNoTime;
    std::int64_t changed = kNoTime;  // the last change of the file's status (ctime)
    std::int64_t accessed = kNoTime;
    std::int64_t created = kNoTime;  // only where the file system records it and file times are read
};

// One listed item: a file found in a folder, a member of an archive or an entry of a catalog.
struct TFileItem {
    std::string Name;                               // without its folder; a member's name begins with "|--> "
    std::int64_t Size = 0;                          // bytes; a member's uncompressed size
    std::string Date;                               // last-write date in the short date format, or empty
    std::string Time;                               // last-write time in the long time format, or empty
    std::uint32_t Attr = 0;                         // attribute bits (read-only 1, hidden 2, system 4, archive 32)
    std::string Comment;                            // description a catalog supplies
    std::optional<std::vector<TFileItem>> Members;  // an archive's members, none otherwise
    std::string Created;                            // creation date and time followed by one blank, or empty
    std::string Accessed;                           // last-access date and time followed by one blank, or empty
    // What the texts above were made from, for machine-readable lists (CSV, JSON, the report).
    FileTimes Times;
    bool IsLink = false;     // a symbolic link to a file (its facts are the target's)
    std::string MemberPath;  // an archive member's path inside its archive
};

inline TFileItem NewCurrentItem(std::string name, std::string date, std::int64_t size, std::string time,
                                std::uint32_t attr) {
    TFileItem item;
    item.Name = std::move(name);
    item.Date = std::move(date);
    item.Size = size;
    item.Time = std::move(time);
    item.Attr = attr;
    return item;
}

}  // namespace tabulo
