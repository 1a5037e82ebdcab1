#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/FileItem.h"
#include "engine/ListSettings.h"
#include "format/Tokens.h"

namespace tabulo {

// A token's value in a machine-readable list: typed, never padded or cut.
struct DataValue {
    enum class Kind : std::uint8_t {
        None,     // the entry has no such value
        Text,     // text as found (it may hold control characters and bytes that are not UTF-8)
        Integer,  // a count of bytes or a number
        Time,     // seconds since 1970
    };
    Kind kind = Kind::None;
    std::string text;
    std::int64_t number = 0;
};

enum class EntryType : std::uint8_t { File, Link, Member, CatalogEntry };

// A folder as the walk lists it, before its entries.
struct FolderRecord {
    std::string path;  // relative to the start folder, "." for the start folder; a catalog's folder as it stands
    std::int32_t files = 0;
    std::int64_t size = 0;
    std::string error;  // why the folder could not be read; empty when it was read
};

// One entry (or one archive member) with the facts the machine-readable lists write.
struct EntryRecord {
    const TFileItem* item = nullptr;  // size, times, attributes
    EntryType type = EntryType::File;
    std::string name;             // the name as found; a member's name without the folders inside the archive
    std::string path;             // relative to the start folder; a member's: its archive's path, "/", its own
    std::int64_t allocated = -1;  // bytes taken on disk in whole clusters; -1 where it does not apply
    std::string linkTarget;       // the text of a symbolic link
    std::size_t members = 0;      // the members that follow this entry
    std::array<DataValue, kTokenCount> values;  // the tokens the writer asked for
};

// What a list is and how it was made, written before its folders.
struct ListHeader {
    std::string title;           // "Directory of /home/ann/Music"
    std::string start;           // the start folder, or the catalog file
    std::int64_t created;        // seconds since 1970
    std::vector<Token> columns;  // the pattern's columns (PatternColumns)
    const ListSettings* settings = nullptr;
};

// How a run ended, with its totals, written after its last folder.
struct ListOutcome {
    enum class Status : std::uint8_t { Complete, Interrupted, Failed };
    Status status = Status::Complete;
    std::string error;                                            // the message of the error that ended a failed run
    std::vector<std::pair<std::string, std::string>> unreadable;  // folder (relative), reason
    std::int64_t folders = 0;
    std::int64_t files = 0;
    std::int64_t size = 0;
    std::int64_t members = 0;  // archive members listed
};

// The set of tokens as a mask, bit t for token t.
inline std::uint64_t TokenMask(const std::vector<Token>& tokens) {
    std::uint64_t mask = 0;
    for (const Token token : tokens)
        mask |= std::uint64_t{1} << static_cast<int>(token);
    return mask;
}

// The tokens whose values are read from the files' contents.
constexpr std::uint64_t ContentsTokens() {
    std::uint64_t mask = 0;
    for (std::size_t t = 0; t < kTokenCount; ++t) {
        if (kTokens[t].source == TokenSource::Contents) mask |= std::uint64_t{1} << t;
    }
    return mask;
}

// Writes a list in one data format as the run goes: each call may write out at once, so memory
// does not grow with the list.
class RecordWriter {
  public:
    virtual ~RecordWriter() = default;
    // Bit t set: the writer reads values[t] of the entries.
    virtual std::uint64_t TokensWanted() const = 0;
    virtual void Begin(const ListHeader& header) = 0;
    virtual void Folder(const FolderRecord& folder) = 0;
    // An entry; entry.members Member calls follow, then EntryEnd.
    virtual void Entry(const EntryRecord& entry) = 0;
    virtual void Member(const EntryRecord& archive, const EntryRecord& member) = 0;
    virtual void EntryEnd(const EntryRecord& /*entry*/) {}
    virtual void End(const ListOutcome& outcome) = 0;
};

}  // namespace tabulo
