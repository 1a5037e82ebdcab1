#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/EntryOrder.h"
#include "engine/ListSettings.h"
#include "engine/OutputDocument.h"
#include "engine/RunServices.h"
#include "engine/RunState.h"
#include "format/Tokens.h"
#include "platform/Locale.h"
#include "platform/ShortNames.h"

namespace tabulo {

// Prints one folder's block: the opening (folder header, tree-view folder line, "<DIR>" rows),
// one line per entry made from the pattern (or the tree-view line), member lists under their
// archives, and the closing (table end, folder summary, folder count).
class ListPrinter : public FolderPrinter {
  public:
    ListPrinter(const ListSettings& settings, RunState& state, OutputDocument& document, const Locale& locale,
                ShortNameSource& shortNames, AutoCommentsSource& autoComments, int currentYear);

    void PrintList(std::vector<TFileItem>& entries, const std::string& dir, const OptionFlags& options,
                   bool fromCatalog, std::int64_t folderSize, std::int64_t largestSize,
                   std::int32_t folderFiles) override;
    // In the tree view, the folder line of a link to a folder: "|-- name -> target".
    void PrintFolderLink(const std::string& dir, const std::string& target) override;

    // The folder name of headers and tree lines: the path without its final separator, relative
    // to the start folder unless FullPath (or a catalog) says otherwise; "/" for the start folder
    // itself.
    std::string GetDirname(const std::string& dir, bool fromCatalog) const;

    // Width the date column is filled to.
    std::size_t DateColumnWidth() const;

    // Size text of n bytes; with `fixed`, blanks in front up to the width of ref's grouped form.
    std::string GetFilesize(bool fixed, std::int64_t n, std::int64_t ref, const OptionFlags& options) const;

    // The value a metadata token shows from the records the readers filled (empty for the other
    // tokens and for "%IPTC_DAT", whose value is a date).
    static std::string_view MetadataText(Token token, const MetadataRecords& records);

  private:
    struct Block;  // working values of one PrintList call

    void WriteOpening(Block& block);
    void WriteEntry(Block& block, TFileItem& entry, std::size_t position);
    void WriteClosing(Block& block);
    std::string Comment(Block& block, const TFileItem& entry, const std::string& fullPath);
    // The folder as the readers reach its files (see RunState::AccessDir).
    const std::string& ReadingDir(const Block& block) const;
    std::string SizeText(bool fixed, std::int64_t n, std::size_t width, const OptionFlags& options) const;
    bool HasToken(Token t) const { return (patternTokens_ & (std::uint64_t{1} << static_cast<int>(t))) != 0; }

    const ListSettings& settings_;
    RunState& state_;
    OutputDocument& document_;
    const Locale& locale_;
    ShortNameSource& shortNames_;
    AutoCommentsSource& autoComments_;
    EntryOrder order_;
    std::vector<PatternPiece> pieces_;             // ActivePattern, with its line breaks, split once
    std::uint64_t patternTokens_ = 0;              // tokens the pattern holds
    std::array<std::string, kTokenCount> values_;  // the current entry's token values
    std::string casedName_, shownName_;            // the current entry's name, cased and as shown
    std::string line_;
};

// The comment of an entry, found as its line is printed, while the readers fill `records` for the
// metadata tokens: a catalog entry's own comment; nothing for an archive member; otherwise what
// AutoComments finds (for every file with UseAutoComments, else for .exe and .dll files only).
std::string ReadEntryMetadata(const ListSettings& settings, AutoCommentsSource& source, MetadataRecords& records,
                              const TFileItem& entry, const std::string& fullPath, bool memberList, bool fromCatalog);

// The name without any occurrence of its extension, ignoring case.
std::string BaseName(std::string_view name, std::string_view extension);

// Attribute letters of an exact attribute value: 1 "R", 32 "A", 33 "RA", 34 "HA", 35 "RHA";
// every other value gives an empty text.
std::string ConvertAttr(std::uint32_t attr);

}  // namespace tabulo
