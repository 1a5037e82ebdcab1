#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/EntryOrder.h"
#include "engine/ListSettings.h"
#include "engine/RunServices.h"
#include "engine/RunState.h"
#include "export/RecordWriter.h"
#include "platform/Locale.h"
#include "platform/ShortNames.h"

namespace tabulo {

// The walk's printer for the data formats: where the list printer writes a folder block, this one
// hands the folder and its entries, in the list's order and with the values its writer asks for,
// to a RecordWriter. Metadata is read exactly as for a printed line.
class RecordPrinter : public FolderPrinter {
  public:
    // With `foldersOnly`, folders are written without their entries.
    RecordPrinter(const ListSettings& settings, RunState& state, const Locale& locale, ShortNameSource& shortNames,
                  AutoCommentsSource& autoComments, int currentYear, RecordWriter& writer, bool foldersOnly);

    void PrintList(std::vector<TFileItem>& entries, const std::string& dir, const OptionFlags& options,
                   bool fromCatalog, std::int64_t folderSize, std::int64_t largestSize,
                   std::int32_t folderFiles) override;

    // The walk could not read `folder` (a path ending in "/"): its record and the outcome say so.
    void FolderUnreadable(std::string_view folder, int error);

    const std::vector<std::pair<std::string, std::string>>& Unreadable() const { return unreadable_; }
    std::int64_t FoldersWritten() const { return folders_; }
    std::int64_t MembersWritten() const { return members_; }

  private:
    std::string RelativeFolder(const std::string& dir, bool fromCatalog) const;
    void FillEntry(EntryRecord& record, const TFileItem& entry, const std::string& dir, const std::string& folder,
                   bool fromCatalog, std::size_t position, std::size_t count);
    void FillMember(EntryRecord& record, const TFileItem& member, const EntryRecord& archive);
    DataValue FileSystemValue(Token token, const EntryRecord& record, const std::string& dir, const std::string& folder,
                              std::int64_t number) const;

    const ListSettings& settings_;
    RunState& state_;
    const Locale& locale_;
    ShortNameSource& shortNames_;
    AutoCommentsSource& autoComments_;
    RecordWriter& writer_;
    EntryOrder order_;
    std::uint64_t wanted_;
    bool foldersOnly_;
    std::vector<std::pair<std::string, std::string>> unreadable_;  // relative folder, reason
    std::string lastUnreadable_;                                   // the folder (as the walk names it) and
    std::string lastReason_;                                       // why, until its block comes
    std::int64_t folders_ = 0;
    std::int64_t members_ = 0;
    EntryRecord entry_, member_;  // reused for every entry, so their memory is too
};

}  // namespace tabulo
