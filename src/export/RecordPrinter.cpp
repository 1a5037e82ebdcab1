/*
 * Builds machine-readable records for the data formats from the same folder blocks the walk gives
 * the list printer. PrintList writes one FolderRecord per block, then one EntryRecord per entry in
 * EntryOrder's sorted order; each archive entry's members follow it, then comes EntryEnd. A
 * token's value is filled only when its bit is set in the writer's TokensWanted mask. File-system
 * tokens come from the TFileItem, and the rest come from the metadata records that
 * ReadEntryMetadata fills, which it shares with the list printer. FolderUnreadable keeps the last
 * unreadable folder and its reason until that folder's block arrives, and collects every reported
 * folder for the outcome.
 */
#include "export/RecordPrinter.h"

#include <unistd.h>

#include <cstring>

#include "catalog/CatalogFields.h"
#include "engine/FolderWalker.h"
#include "engine/NumberFormat.h"
#include "format/ListPrinter.h"

namespace tabulo {

namespace {

// Attribute letters, one for each bit set: R read-only, H hidden, S system, A archive.
std::string AttributeLetters(std::uint32_t attr) {
    std::string letters;
    // Only bits 1, 2, 4 and 32 are read, in that order: an attribute of 35 gives "RHA", and one of
    // 0 gives an empty string, which Text below turns into no value.
    if (attr & 1) letters += 'R';
    if (attr & 2) letters += 'H';
    if (attr & 4) letters += 'S';
    if (attr & 32) letters += 'A';
    return letters;
}

DataValue Text(std::string text) {
    // An empty text becomes a value of kind None, so a writer shows no value instead of an empty
    // string; every Text call in this file relies on that.
    if (text.empty()) return {};
    return {DataValue::Kind::Text, std::move(text), 0};
}

DataValue Integer(std::int64_t n) {
    return {DataValue::Kind::Integer, {}, n};
}

DataValue Time(std::int64_t seconds) {
    // kNoTime marks a time the entry does not have, and it becomes None instead of a count of
    // seconds.
    if (seconds == kNoTime) return {};
    return {DataValue::Kind::Time, {}, seconds};
}

// A metadata value without the blanks a reader fills its column with.
std::string Trimmed(std::string_view text) {
    // Only trailing blanks go: "  Rock   " becomes "  Rock", and a value made only of blanks
    // becomes empty, so Text gives it no value.
    const auto end = text.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1));
}

std::string LinkText(const std::string& path) {
    std::string target(4096, '\0');
    // readlink does not end the text with a NUL and returns the number of bytes it stored, hence
    // the resize; when it fails, the entry gets no link target.
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n < 0) return {};
    target.resize(static_cast<std::size_t>(n));
    return target;
}

}  // namespace

RecordPrinter::RecordPrinter(const ListSettings& settings, RunState& state, const Locale& locale,
                             ShortNameSource& shortNames, AutoCommentsSource& autoComments, int currentYear,
                             RecordWriter& writer, bool foldersOnly)
    : settings_(settings),
      state_(state),
      locale_(locale),
      shortNames_(shortNames),
      autoComments_(autoComments),
      writer_(writer),
      order_(settings, locale, currentYear),
      wanted_(writer.TokensWanted()),
      foldersOnly_(foldersOnly) {}

void RecordPrinter::FolderUnreadable(std::string_view folder, int error) {
    // Only the last folder reported is compared. A repeat straight after it is dropped, but the
    // same folder reported again after another one is listed twice.
    if (WithSeparator(std::string(folder)) == lastUnreadable_) return;  // named once
    // PrintList compares a block's folder against this path, kept with its separator, to attach
    // the reason; it stays set until another folder is reported.
    lastUnreadable_ = WithSeparator(std::string(folder));
    lastReason_ = std::strerror(error);
    unreadable_.emplace_back(RelativeFolder(lastUnreadable_, false), lastReason_);
}

std::string RecordPrinter::RelativeFolder(const std::string& dir, bool fromCatalog) const {
    // A catalog's folder is used as the catalog names it, without the start-folder reduction
    // below.
    if (fromCatalog) return std::string(CatalogFolderOf(dir));
    const std::string start = WithSeparator(state_.StartDir);
    const std::string folder = WithSeparator(dir);
    // Both sides end in a separator, so with start "/data/" the folder "/data/" gives ".",
    // "/data/x/y/" gives "x/y", and "/other/z/" gives "/other/z".
    if (folder == start) return ".";
    if (folder.compare(0, start.size(), start) == 0) return WithoutSeparator(folder.substr(start.size()));
    return WithoutSeparator(folder);
}

void RecordPrinter::PrintList(std::vector<TFileItem>& entries, const std::string& dir, const OptionFlags&,
                              bool fromCatalog, std::int64_t folderSize, std::int64_t, std::int32_t folderFiles) {
    FolderRecord folder;
    folder.path = RelativeFolder(dir, fromCatalog);
    folder.files = folderFiles;
    folder.size = folderSize;
    // The error is attached only when this block is for the folder most recently reported
    // unreadable.
    if (!fromCatalog && WithSeparator(dir) == lastUnreadable_) folder.error = lastReason_;
    writer_.Folder(folder);
    // FoldersWritten counts every folder record, including those written without their entries.
    ++folders_;
    if (foldersOnly_) return;

    // SortedOrder returns indices into entries, so the vector is read in the list's order without
    // being reordered.
    const std::vector<std::size_t> order = order_.SortedOrder(entries);
    for (std::size_t p = 0; p < order.size(); ++p) {
        const TFileItem& entry = entries[order[p]];
        // entry_ is overwritten for each entry. FillEntry resets every token slot, so no value
        // carries over from the previous entry.
        FillEntry(entry_, entry, dir, folder.path, fromCatalog, p + 1, entries.size());
        writer_.Entry(entry_);
        // Each member goes out between the archive's Entry and its EntryEnd, in sorted order, as
        // RecordWriter expects.
        if (entry.Members) {
            for (const std::size_t m : order_.SortedOrder(*entry.Members)) {
                FillMember(member_, (*entry.Members)[m], entry_);
                writer_.Member(entry_, member_);
                ++members_;
            }
        }
        writer_.EntryEnd(entry_);
    }
}

void RecordPrinter::FillEntry(EntryRecord& record, const TFileItem& entry, const std::string& dir,
                              const std::string& folder, bool fromCatalog, std::size_t position, std::size_t count) {
    record.item = &entry;
    record.type = fromCatalog ? EntryType::CatalogEntry : (entry.IsLink ? EntryType::Link : EntryType::File);
    record.name = entry.Name;
    if (fromCatalog)  // the catalog's own path: a Windows folder, or none
        record.path = folder.empty() ? entry.Name : folder + (folder.back() == '\\' ? "" : "\\") + entry.Name;
    else if (folder == ".")
        record.path = entry.Name;
    else
        record.path = folder + "/" + entry.Name;
    // Catalog entries get -1, which FileSystemValue turns into no DUSG value.
    record.allocated = fromCatalog ? -1 : WholeClusters(entry.Size, state_.ClusterSize);
    // Files are read through the folder's path or, deeper than a path can name, its open handle.
    const std::string& reading = state_.AccessDir.empty() ? dir : state_.AccessDir;
    // The link is read through the same directory as the file's metadata; any other entry type
    // clears a target left by an earlier entry.
    record.linkTarget = record.type == EntryType::Link ? LinkText(reading + entry.Name) : std::string();
    record.members = entry.Members ? entry.Members->size() : 0;

    std::int64_t number = static_cast<std::int64_t>(position);
    // Unless the counter restarts in each folder, numbers run on across folders: with a FileCount
    // of 10 and 4 entries in this folder, the first sorted entry gets 1 + 10 - 4 = 7.
    if (!settings_.ListOptions.ResetCounter) number += state_.FileCount - static_cast<std::int64_t>(count);

    std::string comment;
    const MetadataRecords& md = state_.Metadata;
    // File contents are read only when the writer wants at least one token taken from them, so a
    // list without such tokens opens no files for metadata.
    if (wanted_ & ContentsTokens()) {
        comment = ReadEntryMetadata(settings_, autoComments_, state_.Metadata, entry, reading + entry.Name, false,
                                    fromCatalog);
    }
    // Slots for tokens the writer did not ask for stay None.
    for (std::size_t t = 0; t < kTokenCount; ++t) {
        DataValue& value = record.values[t];
        value = {};
        if ((wanted_ & (std::uint64_t{1} << t)) == 0) continue;
        const auto token = static_cast<Token>(t);
        if (kTokens[t].source == TokenSource::FileSystem) {
            value = FileSystemValue(token, record, reading, folder, number);
        } else if (token == Token::COMM) {
            value = Text(Trimmed(comment));
        } else if (token == Token::IPTC_DAT) {
            const CivilDate day = md.iptc.DateCreated;
            // An all-zero date means the file gave none; a date that was found is written as a
            // four-digit year, then a two-digit month and day, joined by hyphens.
            if (day != CivilDate{}) {
                char text[16];
                std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year, day.month, day.day);
                value = Text(text);
            }
        } else {
            // The remaining tokens read the metadata records that ReadEntryMetadata just filled,
            // through the list printer's mapping, with trailing blanks trimmed.
            value = Text(Trimmed(ListPrinter::MetadataText(token, md)));
        }
    }
}

DataValue RecordPrinter::FileSystemValue(Token token, const EntryRecord& record, const std::string& dir,
                                         const std::string& folder, std::int64_t number) const {
    const TFileItem& item = *record.item;
    const bool member = record.type == EntryType::Member;
    const bool catalog = record.type == EntryType::CatalogEntry;
    switch (token) {
        case Token::NAME:
            return Text(record.name);
        case Token::SIZE:
            return Integer(item.Size);
        case Token::DUSG:
            // The -1 that catalog entries and members carry becomes no value.
            return record.allocated >= 0 ? Integer(record.allocated) : DataValue{};
        // DATE and TIME give the same value: the modification time in seconds, or a catalog's date
        // text.
        case Token::DATE:
        case Token::TIME:
            // A catalog keeps its date as free text, in a form and time zone it does not name.
            return catalog ? Text(item.Date) : Time(item.Times.modified);
        case Token::ATTR:
            return Text(AttributeLetters(item.Attr));
        case Token::NUMB:
            // Members are not numbered, so NUMB has no value for them.
            return member ? DataValue{} : Integer(number);
        case Token::FNAM:
            return Text(BaseName(record.name, ExtensionOf(record.name)));
        case Token::NDOS:
            // A short name is looked up only for files on disk; members and catalog entries have
            // none.
            return member || catalog ? DataValue{} : Text(shortNames_.ShortName(dir, item.Name));
        case Token::CTIM:
            return Time(item.Times.created);
        case Token::ATIM:
            return Time(item.Times.accessed);
        case Token::FEXT:
            return Text(std::string(ExtensionOf(record.name)));
        case Token::PATH:
            return Text(folder);
        default:
            return {};
    }
}

void RecordPrinter::FillMember(EntryRecord& record, const TFileItem& member, const EntryRecord& archive) {
    record.item = &member;
    record.type = EntryType::Member;
    // The path inside the archive; a member made without one has only its shown name.
    const std::string inner = !member.MemberPath.empty()           ? member.MemberPath
                              : member.Name.rfind("|--> ", 0) == 0 ? member.Name.substr(5)
                                                                   : member.Name;
    // The name is the part after the last slash or backslash, so "docs/a.txt" gives "a.txt". The
    // "|--> " prefix a shown member name may carry is five characters long, hence substr(5) above.
    const auto slash = inner.find_last_of("/\\");
    record.name = slash == std::string::npos ? inner : inner.substr(slash + 1);
    // The archive's path and the inner path are joined with "/", whatever separator the archive
    // uses inside.
    record.path = archive.path + "/" + inner;
    record.allocated = -1;
    record.linkTarget.clear();
    record.members = 0;
    // Only file-system tokens are filled: no metadata is read for a member, and the empty
    // directory and the zero number passed on go unused, since NDOS and NUMB give no value for
    // members.
    for (std::size_t t = 0; t < kTokenCount; ++t) {
        DataValue& value = record.values[t];
        value = {};
        if ((wanted_ & (std::uint64_t{1} << t)) == 0 || kTokens[t].source != TokenSource::FileSystem) continue;
        value = FileSystemValue(static_cast<Token>(t), record, std::string(), archive.path, 0);
    }
}

}  // namespace tabulo
