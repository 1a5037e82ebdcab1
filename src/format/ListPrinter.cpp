/*
 * Renders each folder block of the printed list, as plain text, HTML or a delimited (SDV) list,
 * into an OutputDocument. PrintList runs three steps in order: WriteOpening writes the folder
 * header or tree line and any DOS-like subfolder rows; WriteEntry builds each entry's line from
 * the pattern's pieces in sorted order; WriteClosing writes the summaries. A Block carries the
 * block's inputs and its running totals through those steps. An archive entry's members are
 * printed as a nested block by calling PrintList again. ReadEntryMetadata is shared with the
 * record printer and refills RunState's metadata records, which the metadata tokens then read.
 */
#include "format/ListPrinter.h"

#include <cstdio>

#include "engine/FolderWalker.h"
#include "engine/NumberFormat.h"
#include "format/Tokens.h"
#include "platform/Utf8.h"

namespace tabulo {

std::string ConvertAttr(std::uint32_t attr) {
    // Only these exact attribute values are mapped; any other combination, such as 3, gives empty
    // text.
    switch (attr) {
        case 1:
            return "R";
        case 32:
            return "A";
        case 33:
            return "RA";
        case 34:
            return "HA";
        case 35:
            return "RHA";
        default:
            return {};
    }
}

struct ListPrinter::Block {
    std::vector<TFileItem>& entries;
    const std::string& dir;
    const OptionFlags& options;
    bool fromCatalog;
    std::int64_t folderSize;
    std::int64_t largestSize;
    std::int32_t folderFiles;
    // WriteEntry adds each entry's disk usage here, and WriteClosing shows the total.
    std::int64_t folderDiskUsage = 0;
    // Members listed from archives in this block, for the closing summary.
    std::int64_t archiveMemberCount = 0;
    std::size_t dateColumnWidth = 0;
    std::size_t sizeWidth = 0;   // width of the largest size, grouped
    std::size_t usageWidth = 0;  // width of 100 times the largest size, grouped
    bool memberList() const { return options.ArchiveMembers; }
};

ListPrinter::ListPrinter(const ListSettings& settings, RunState& state, OutputDocument& document, const Locale& locale,
                         ShortNameSource& shortNames, AutoCommentsSource& autoComments, int currentYear)
    : settings_(settings),
      state_(state),
      document_(document),
      locale_(locale),
      shortNames_(shortNames),
      autoComments_(autoComments),
      order_(settings, locale, currentYear),
      pieces_(SplitPattern(ExpandLineBreaks(settings.ActivePattern))) {
    for (const PatternPiece& piece : pieces_) {
        // Literal pieces carry a negative token. Each token piece sets its bit, so the mask
        // records which tokens the pattern uses.
        if (piece.token >= 0) patternTokens_ |= std::uint64_t{1} << piece.token;
    }
}

std::string ListPrinter::GetDirname(const std::string& dir, bool fromCatalog) const {
    std::string name;
    if (fromCatalog) {
        // A catalog passes the path of the folder's first entry: its folder part is shown (none
        // for a path without a backslash); a drive root keeps its backslash.
        const auto sep = dir.find_last_of('\\');
        // From "C:\a\b.txt" comes "C:\a"; from "C:\b.txt" comes "C:\", since the backslash sits at
        // index 2 after a drive colon; from "\x.txt" comes "\".
        if (sep == std::string::npos)
            name.clear();
        else if (sep == 0 || (sep == 2 && dir[1] == ':'))
            name = dir.substr(0, sep + 1);
        else
            name = dir.substr(0, sep);
    } else {
        name = WithoutSeparator(dir);
        // With start "/home/a/", the folder "/home/a/b/" is reduced to "b". The start folder
        // itself, "/home/a" without its separator, is shorter than the start, so it becomes empty
        // and is then shown as "/".
        if (!settings_.ListOptions.FullPath) {
            const std::string start = WithSeparator(state_.StartDir);
            if ((name + '/').compare(0, start.size(), start) == 0) {
                name = name.size() >= start.size() ? name.substr(start.size()) : std::string();
            }
            if (name.empty()) name = "/";
        }
    }
    // Control characters in the name are replaced, so a folder name cannot split its line.
    utf8::ReplaceControls(name);
    return name;
}

std::size_t ListPrinter::DateColumnWidth() const {
    const LocaleFormats& f = locale_.Formats();
    // With a short date of 10 characters and a short time of 5, the column is 10 + 5 + 6 = 21
    // wide; without the time it is 10 + 4 = 14.
    if (settings_.IncludeTime) return utf8::CharCount(f.shortDate) + utf8::CharCount(f.shortTime) + 6;
    return utf8::CharCount(f.shortDate) + 4;
}

std::string ListPrinter::GetFilesize(bool fixed, std::int64_t n, std::int64_t ref, const OptionFlags& options) const {
    // The width is that of the reference value written with thousands separators, so smaller sizes
    // line up under it.
    return SizeText(fixed, n, utf8::DisplayWidth(FormatThousands(ref, locale_.Formats().thousandsSeparator)), options);
}

void ListPrinter::PrintList(std::vector<TFileItem>& entries, const std::string& dir, const OptionFlags& options,
                            bool fromCatalog, std::int64_t folderSize, std::int64_t largestSize,
                            std::int32_t folderFiles) {
    Block block{entries, dir, options, fromCatalog, folderSize, largestSize, folderFiles};
    WriteOpening(block);
    // The widths are set after the opening, before any entry line uses them.
    block.dateColumnWidth = DateColumnWidth();
    const std::string& sep = locale_.Formats().thousandsSeparator;
    block.sizeWidth = utf8::DisplayWidth(FormatThousands(largestSize, sep));
    // When 100 times the largest size would overflow, INT64_MAX is used in its place.
    block.usageWidth =
        utf8::DisplayWidth(FormatThousands(largestSize > INT64_MAX / 100 ? INT64_MAX : 100 * largestSize, sep));
    // The entries are printed in sorted order without being moved.
    const std::vector<std::size_t> order = order_.SortedOrder(entries);
    // Positions are 1-based in sorted order, and NUMB numbers from them.
    for (std::size_t p = 0; p < order.size(); ++p)
        WriteEntry(block, entries[order[p]], p + 1);
    WriteClosing(block);
    // A nested member block calls LayOut too, from within its archive's WriteEntry.
    document_.LayOut();
}

void ListPrinter::PrintFolderLink(const std::string& dir, const std::string& target) {
    if (!settings_.ListOptions.TreeViewMode) return;
    std::string line;
    // There is one "|  " for each level above the first, so a link at level 1 has no bars before
    // it.
    for (int i = 1; i < state_.Level; ++i)
        line += "|  ";
    const std::string shown = GetDirname(dir, false) + " -> " + target;
    line += "|-- " + (settings_.rbHTML ? utf8::HtmlEscape(shown) : shown);
    document_.AddNormalText(line);
}

void ListPrinter::WriteOpening(Block& block) {
    const OptionFlags& options = block.options;
    // A member list never uses the tree line, even in tree mode.
    const bool tree = options.TreeViewMode && !block.memberList();
    const bool html = settings_.rbHTML;
    std::string name = GetDirname(block.dir, block.fromCatalog);
    if (html) name = utf8::HtmlEscape(name);
    if (tree) {
        std::string line;
        for (int i = 1; i < state_.Level; ++i)
            line += "|  ";
        document_.AddNormalText(line + "|-- " + name);
    } else if (options.FolderHeader) {
        if (html) {
            document_.AddNormalText("\r<p>\r\n<b>Directory of " + name + "</b>\r\n</p>");
            // The table is opened only when the folder has files.
            if (block.folderFiles > 0) document_.AddNormalText("<table>");
        } else if (!settings_.rbSDV) {
            // A delimited list gets no folder header.
            document_.AddBoldText("\rDirectory of " + name + "\r");
        }
    }
    if (options.DosLikeListing && !block.memberList() && state_.SubfolderList) {
        const std::vector<std::string>& rows = *state_.SubfolderList;
        for (const std::string& path : rows) {
            // Each subfolder row shows the path with the folder's own path cut off; a path no
            // longer than the folder's gives an empty row.
            std::string row = path.size() > block.dir.size() ? path.substr(block.dir.size()) : std::string();
            if (options.LowerCase)
                row = utf8::ToLower(row);
            else if (options.UpperCase)
                row = utf8::ToUpper(row);
            utf8::ReplaceControls(row);
            if (html)
                document_.AddNormalText("<tr><td>" + utf8::HtmlEscape(row) + "</td><td>&lt;DIR&gt;</td></tr>");
            else
                document_.AddNormalText(FitToWidth(row, static_cast<std::size_t>(settings_.MaxLength)) + " <DIR>");
        }
        document_.AddNormalText("");
        // The count is kept for the closing "folder(s) found" line, and the list is dropped so its
        // rows are written only once.
        state_.FolderCount = static_cast<std::int32_t>(rows.size());
        state_.SubfolderList.reset();
    }
}

const std::string& ListPrinter::ReadingDir(const Block& block) const {
    // AccessDir, when set, replaces the folder's path for reading files, in both the metadata
    // reads and the short-name lookups.
    return state_.AccessDir.empty() ? block.dir : state_.AccessDir;
}

std::string ReadEntryMetadata(const ListSettings& settings, AutoCommentsSource& source, MetadataRecords& records,
                              const TFileItem& entry, const std::string& fullPath, bool memberList, bool fromCatalog) {
    // A catalog's stored comment is returned as it is, and the metadata records are left
    // untouched.
    if (fromCatalog) return entry.Comment;
    // The version fields are cleared on every call, so a file without version data never shows the
    // previous file's.
    records.version.ProductVersion.clear();
    records.version.ProductName.clear();
    records.version.CompanyName.clear();
    // The ID3 and IPTC records are reset only when auto comments are on.
    if (settings.UseAutoComments) {
        ResetID3TagInfo(records.id3);
        records.iptc.Clear();
    }
    // An archive member has no file of its own to read: it shows no comment and none of the
    // metadata its archive's line read.
    if (memberList) return {};
    // With auto comments on, every file goes to the source; otherwise only files whose extension,
    // compared in upper case, is .EXE or .DLL.
    if (settings.UseAutoComments) return source.AutoComments(fullPath, settings, records);
    const std::string extension = utf8::ToUpper(ExtensionOf(entry.Name));
    if (extension == ".EXE" || extension == ".DLL") return source.AutoComments(fullPath, settings, records);
    return {};
}

std::string ListPrinter::Comment(Block& block, const TFileItem& entry, const std::string& fullPath) {
    return ReadEntryMetadata(settings_, autoComments_, state_.Metadata, entry, fullPath, block.memberList(),
                             block.fromCatalog);
}

std::string ListPrinter::SizeText(bool fixed, std::int64_t n, std::size_t width, const OptionFlags& options) const {
    std::string text;
    // KB takes priority over every other form. Otherwise zero is "0", and a delimited list gets
    // plain digits: 1234567 stays "1234567" there, while with a comma separator it is "1,234,567"
    // elsewhere.
    if (options.KB)
        text = FormatKB(n);
    else if (n == 0)
        text = "0";
    else if (settings_.FormatSDV)
        text = std::to_string(n);
    else
        AppendThousands(text, n, locale_.Formats().thousandsSeparator);
    // Padding happens only in fixed columns, up to the width the caller gives.
    if (fixed) PadLeft(text, width);
    return text;
}

namespace {

// Text from inside a file (a tag, a caption, a description, a catalog's fields) as the list shows
// it: control characters become "?", so a file's contents can neither split its line nor send
// commands to a terminal. A tab stays, except in a delimited list, where it could pass for a
// separator; line breaks stay only where `keepLineBreaks` says so.
std::string ShownFileText(std::string_view text, bool keepTab, bool keepLineBreaks) {
    std::string shown(text);
    // The second argument lists the controls that are kept: a tab, CR and LF, or none of them.
    utf8::ReplaceControls(shown, std::string(keepTab ? "\t" : "") + (keepLineBreaks ? "\r\n" : ""));
    return shown;
}

// An MP3 field without the blanks that fill its 30-character column.
std::string_view WithoutColumnFill(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    // Only trailing blanks go; a field made only of blanks becomes empty.
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

bool IsMp3Field(Token t) {
    // This depends on the MP3 tokens being contiguous in Token, from MP3_TIT to MP3_TRK.
    return t >= Token::MP3_TIT && t <= Token::MP3_TRK;
}

}  // namespace

std::string BaseName(std::string_view name, std::string_view extension) {
    if (extension.empty()) return std::string(name);
    const std::string upperName = utf8::ToUpper(name);
    const std::string upperExt = utf8::ToUpper(extension);
    // Positions in the upper-cased copies match the original only while the lengths are equal.
    if (upperName.size() != name.size() || upperExt.size() != extension.size()) {
        return std::string(name.substr(0, name.size() - extension.size()));  // case mapping changed the lengths
    }
    std::string base;
    for (std::size_t i = 0; i < name.size();) {
        if (upperName.compare(i, upperExt.size(), upperExt) == 0)
            i += upperExt.size();
        else
            base.push_back(name[i++]);
    }
    return base;
}

void ListPrinter::WriteEntry(Block& block, TFileItem& entry, std::size_t position) {
    const OptionFlags& options = block.options;
    const bool html = settings_.rbHTML;
    const bool fixed = settings_.FixedColumns;
    const std::size_t maxLength = static_cast<std::size_t>(settings_.MaxLength);
    const bool fitNames = fixed && !(options.IgnoreMaxColumnSize && options.TreeViewMode);

    // The name as found (entry.Name) reaches the file system; the name shown is cased, 8.3 and
    // fitted. Both working texts are kept between entries so their memory is reused.
    std::string& cased = casedName_;
    // LowerCase is checked first, so it takes priority when both cases are set.
    if (options.LowerCase)
        cased = utf8::ToLower(entry.Name);
    else if (options.UpperCase)
        cased = utf8::ToUpper(entry.Name);
    else
        cased.assign(entry.Name);
    utf8::ReplaceControls(cased);
    const std::string_view extension = ExtensionOf(cased);

    const bool shortNamesShown = !block.fromCatalog && options.ShortFNames;
    std::string shortName;
    // The short name is fetched only when it is shown or NDOS uses it, and never for members or
    // catalog entries.
    if ((shortNamesShown || HasToken(Token::NDOS)) && !block.memberList() && !block.fromCatalog) {
        shortName = shortNames_.ShortName(ReadingDir(block), entry.Name);
        if (options.LowerCase)
            shortName = utf8::ToLower(shortName);
        else if (options.UpperCase)
            shortName = utf8::ToUpper(shortName);
        utf8::ReplaceControls(shortName);
    }
    std::string& shown = shownName_;
    shown.clear();
    if (shortNamesShown) {
        std::string padded = shortName;
        const std::size_t columns = utf8::DisplayWidth(padded);
        // A short name narrower than 12 columns is filled with blanks, so "A.TXT" takes 12
        // columns; a wider one keeps its full width until it is fitted.
        if (columns < 12) padded.append(12 - columns, ' ');  // filled, never cut
        if (fitNames)
            AppendFitted(shown, padded, maxLength);
        else
            shown = std::move(padded);
    } else if (fitNames) {
        AppendFitted(shown, cased, maxLength);
    } else {
        shown.assign(cased);
    }

    // Disk usage: the size rounded up to whole clusters, summed for the folder summary.
    std::int64_t allocated = 0;
    if (!block.fromCatalog) {
        // Catalog entries have no clusters and add nothing to the folder's disk usage.
        allocated = WholeClusters(entry.Size, state_.ClusterSize);
        block.folderDiskUsage += allocated;
    }

    if (options.TreeViewMode) {
        std::string line;
        for (int i = 0; i < state_.Level; ++i)
            line += "|  ";
        // Below level 0, an entry gets "|-- ", while an archive's members get a plain bar under
        // their archive's line.
        if (state_.Level > 0) line += block.memberList() ? "|  " : "|-- ";
        if (html)
            utf8::AppendHtmlEscaped(line, shown);
        else
            line += shown;
        document_.AddNormalText(line);
    } else {
        bool commentDone = false;
        std::string comment;
        // The comment is read at most once per line, and only when a token needs it, since reading
        // it may open the file.
        auto getComment = [&]() -> const std::string& {
            if (!commentDone) {
                comment = Comment(block, entry, ReadingDir(block) + entry.Name);
                if (fixed) comment = FitToWidth(comment, static_cast<std::size_t>(settings_.MaxLengthComment));
                commentDone = true;
            }
            return comment;
        };
        const MetadataRecords& md = state_.Metadata;
        const std::string_view qualifier = settings_.TextQualifier;
        // Values are quoted only in a delimited list that has a qualifier set.
        const bool quoted = settings_.rbSDV && !qualifier.empty();

        // Text from inside the file: a caption keeps its own line breaks where the long-caption
        // mode keeps them (except in a delimited list); everything else is one line.
        const bool sdv = settings_.rbSDV;
        auto fileContents = [&](std::string_view text, bool caption) {
            return ShownFileText(text, !sdv, caption && settings_.LongCaption == 1 && !sdv);
        };

        // Each token's value is made once, when the line first needs it, and goes into its slot
        // as text: it is never searched for tokens.
        std::uint64_t made = 0;
        // The bit for token t in made marks values_[t] as filled for this line, so a token used
        // twice in the pattern is computed only once.
        auto valueOf = [&](std::size_t t) -> const std::string& {
            std::string& value = values_[t];
            if (made & (std::uint64_t{1} << t)) return value;
            made |= std::uint64_t{1} << t;
            value.clear();
            auto fileText = [&](std::string_view text) {
                if (html) {
                    utf8::AppendHtmlEscaped(value, text);
                } else if (quoted) {
                    // With the qualifier ", the text a"b becomes a""b.
                    for (std::size_t at = 0;;) {  // the qualifier inside a value is written twice
                        const std::size_t next = text.find(qualifier, at);
                        value.append(text.substr(at, next - at));
                        if (next == std::string_view::npos) break;
                        value.append(qualifier).append(qualifier);
                        at = next + qualifier.size();
                    }
                } else {
                    value.assign(text);
                }
            };
            switch (static_cast<Token>(t)) {
                case Token::NAME:
                    fileText(shown);
                    break;
                case Token::SIZE:
                    value = SizeText(fixed, entry.Size, block.sizeWidth, options);
                    break;
                case Token::DUSG:
                    // Catalog entries leave the disk-usage column empty.
                    if (!block.fromCatalog) value = SizeText(fixed, allocated, block.usageWidth, options);
                    break;
                case Token::DATE:
                    // A catalog's date is text from the catalog file.
                    value.append(block.fromCatalog ? fileContents(entry.Date, false) : entry.Date)
                        .append(" ")
                        .append(entry.Time);
                    // The date and time share one column, padded to the width DateColumnWidth
                    // gives.
                    if (fixed) PadLeft(value, block.dateColumnWidth);
                    break;
                case Token::TIME:
                    // TIME yields an empty value, because DATE already holds the time.
                    break;
                case Token::ATTR:
                    // ATTR shows only when attributes are included, and then only the combinations
                    // ConvertAttr maps.
                    if (settings_.IncludeAttr) value = ConvertAttr(entry.Attr);
                    break;
                case Token::NUMB: {
                    std::int64_t number = static_cast<std::int64_t>(position);
                    // Unless the counter restarts in each folder, numbers run on: with a FileCount
                    // of 10 and 4 entries, the first gets 7.
                    if (!options.ResetCounter)
                        number += state_.FileCount - static_cast<std::int64_t>(block.entries.size());
                    char text[32];
                    // The precision in %.*lld pads with zeros, so a NumDigits of 3 and a number of
                    // 7 give "007".
                    std::snprintf(text, sizeof text, "%.*lld", settings_.NumDigits, static_cast<long long>(number));
                    value = text;
                    break;
                }
                case Token::FNAM: {
                    // When short names are shown, FNAM is empty.
                    std::string base = shortNamesShown ? std::string() : BaseName(cased, extension);
                    if (fitNames) base = FitToWidth(base, maxLength);
                    fileText(base);
                    break;
                }
                case Token::NDOS:
                    fileText(FitToWidth(shortName, 12));
                    break;
                case Token::CTIM:
                    value = entry.Created;
                    break;
                case Token::ATIM:
                    value = entry.Accessed;
                    break;
                case Token::FEXT:
                    fileText(extension);
                    break;
                case Token::PATH: {
                    // PATH is the folder's path up to and including its last separator; a path
                    // without one gives an empty string, since npos + 1 is 0.
                    std::string path = block.dir.substr(0, block.dir.find_last_of("/\\") + 1);
                    utf8::ReplaceControls(path);
                    fileText(path);
                    break;
                }
                case Token::COMM: {
                    const std::string& text = getComment();
                    // The comment of an image is its caption (in mode 1 also the shown one).
                    const bool caption = !block.fromCatalog && !text.empty() && text == md.iptc.Caption;
                    // A comment equal to the IPTC caption counts as a caption, so in long-caption
                    // mode 1 its line breaks are kept.
                    fileText(fileContents(text, caption));
                    break;
                }
                case Token::IPTC_DAT:
                    getComment();  // the metadata tokens show what the comment's reader found
                    // A file without a date shows none (not the day the date arithmetic counts from).
                    if (md.iptc.DateCreated != CivilDate{}) {
                        LocalDateTime day;
                        day.date = md.iptc.DateCreated;
                        // The weekday is derived from the date before the locale's short-date
                        // formatting.
                        day.weekday = WeekdayOf(day.date);
                        value = locale_.ShortDate(day);
                    }
                    break;
                default: {
                    // The comment's reader is what fills the metadata records that MetadataText
                    // reads, so it must run first.
                    getComment();
                    const Token token = static_cast<Token>(t);
                    std::string_view text = MetadataText(token, md);
                    // The blanks that fill an MP3 field's column belong to fixed columns.
                    if (IsMp3Field(token) && !fixed) text = WithoutColumnFill(text);
                    fileText(fileContents(text, token == Token::IPTC_CAP));
                    break;
                }
            }
            return value;
        };

        line_.clear();
        // Literal pieces are copied as they stand, and each token piece gets its value, built at
        // most once per line.
        for (const PatternPiece& piece : pieces_) {
            if (piece.token < 0)
                line_ += piece.literal;
            else
                line_ += valueOf(static_cast<std::size_t>(piece.token));
        }
        document_.AddNormalText(line_);
    }

    if (entry.Members) {
        const std::int64_t members = static_cast<std::int64_t>(entry.Members->size());
        // Members are printed as a nested block with the archive options, the parent's folder and
        // totals, and fromCatalog false; that block writes its own opening and closing.
        PrintList(*entry.Members, block.dir, settings_.ArchiveOptions, false, block.folderSize, block.largestSize,
                  block.folderFiles);
        block.archiveMemberCount += members;
    }
}

std::string_view ListPrinter::MetadataText(Token token, const MetadataRecords& md) {
    // The views point into md and stay valid only until those records are refilled.
    switch (token) {
        case Token::FILE_VER:
            return md.version.ProductVersion;
        case Token::FILE_NAM:
            return md.version.ProductName;
        case Token::FILE_COM:
            return md.version.CompanyName;
        case Token::MP3_TIT:
            return md.id3.Title;
        case Token::MP3_ART:
            return md.id3.Artist;
        case Token::MP3_ALB:
            return md.id3.Album;
        case Token::MP3_YER:
            return md.id3.Year;
        case Token::MP3_COM:
            return md.id3.Comment;
        case Token::MP3_GEN:
            return md.id3.Genre;
        case Token::MP3_TRK:
            return md.id3.Track;
        case Token::IPTC_CAP:
            return md.iptc.Caption;
        case Token::IPTC_HDL:
            return md.iptc.Headline;
        case Token::IPTC_BYL:
            return md.iptc.ByLine;
        case Token::IPTC_CRE:
            return md.iptc.Credit;
        case Token::IPTC_OBJ:
            return md.iptc.ObjectName;
        case Token::IPTC_CIT:
            return md.iptc.City;
        case Token::IPTC_STA:
            return md.iptc.State;
        case Token::IPTC_COU:
            return md.iptc.Country;
        case Token::IPTC_COP:
            return md.iptc.CopyrightNotice;
        default:
            return {};
    }
}

void ListPrinter::WriteClosing(Block& block) {
    const OptionFlags& options = block.options;
    const bool html = settings_.rbHTML;
    const std::string& sep = locale_.Formats().thousandsSeparator;
    // In list mode, a member list gets a blank line before its closing.
    if (block.memberList() && !options.TreeViewMode) document_.AddNormalText("");
    if (options.TreeViewMode) {
        std::string bars;
        for (int i = 0; i < state_.Level; ++i)
            bars += "|  ";
        // Tree mode ends a block with one bar per level and writes no summary.
        document_.AddNormalText(bars);
    } else {
        if (html) {
            document_.AddNormalText("</table>");
            document_.AddNormalText("<br>");
        }
        if (options.FolderSummary && html) {
            document_.AddNormalText("<p>");
            document_.AddNormalText(std::to_string(block.folderFiles) + " file(s) found<br>");
            if (options.KB) {
                // With KB sizes, the total is always shown in KB; otherwise a total that is not
                // above zero is shown as 0 bytes.
                document_.AddNormalText("Total file size " + SummaryKB(block.folderSize, sep) + " KB<br>\r\n</p>");
            } else if (block.folderSize > 0) {
                document_.AddNormalText("Total file size " + FormatThousands(block.folderSize, sep) +
                                        " bytes<br>\r\n</p>");
            } else {
                document_.AddNormalText("Total file size 0 bytes\r\n</p>");
            }
            if (block.archiveMemberCount > 0) {
                document_.AddNormalText("<br>" + std::to_string(block.archiveMemberCount) +
                                        " file(s) found in archives<br>");
            }
        } else if (options.FolderSummary && !settings_.rbSDV) {
            document_.AddNormalText("\r\n " + std::to_string(block.folderFiles) + " file(s) found");
            if (options.KB) {
                document_.AddNormalText(" Total file size " + SummaryKB(block.folderSize, sep) + " KB");
            } else if (block.folderSize > 0) {
                document_.AddNormalText(" Total file size " + FormatThousands(block.folderSize, sep) + " bytes");
            } else {
                document_.AddNormalText(" Total file size 0 bytes");
            }
            // The disk-usage line depends on "%DUSG" appearing in the pattern's text; without KB,
            // a zero usage writes nothing.
            if (settings_.ActivePattern.find("%DUSG") != std::string::npos) {
                if (options.KB) {
                    document_.AddNormalText(" Total disk space used " + SummaryKB(block.folderDiskUsage, sep) + " KB");
                } else if (block.folderDiskUsage > 0) {
                    document_.AddNormalText(" Total disk space used " + FormatThousands(block.folderDiskUsage, sep) +
                                            " bytes");
                }
            }
            if (block.archiveMemberCount > 0) {
                document_.AddNormalText("\r\n " + std::to_string(block.archiveMemberCount) +
                                        " file(s) found in archives");
            }
        }
    }
    // The count comes from the subfolder list that WriteOpening consumed.
    if (options.DosLikeListing && !block.memberList()) {
        document_.AddNormalText(" " + std::to_string(state_.FolderCount) + " folder(s) found");
    }
}

}  // namespace tabulo
