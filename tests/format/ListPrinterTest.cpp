/*
 * Drives ListPrinter directly with hand-made entry lists and reads back the Document's paragraphs,
 * so tokens, column widths, numbering, attributes, short names, auto comments, folder blocks and
 * archive members can be checked without a folder on disk. The fixture's Print recomputes the
 * archive options, sums the sizes, adds the entries to the running file count and clears the
 * document before each print. Settings and state carry over between calls within a test, which the
 * numbering and tree-view cases rely on. A few tests build their own printer to use another
 * comments source or to print catalog entries.
 */
#include <gtest/gtest.h>

#include "document/Document.h"
#include "format/ListPrinter.h"
#include "format/Tokens.h"
#include "support/Fakes.h"
#include "support/Wcswidth.h"

namespace tabulo {
namespace {

using Lines = std::vector<std::string>;

// Prints entry lists straight through the printer, with no folder on disk.
class ListPrinterTest : public ::testing::Test {
  protected:
    // Headers and summaries start off, so most outputs are just the entry lines; the 4096-byte
    // cluster size drives %DUSG.
    ListPrinterTest() {
        settings.ListOptions.FolderHeader = false;
        settings.ListOptions.FolderSummary = false;
        state.StartDir = "/data";
        state.ClusterSize = 4096;
        state.Level = 1;
    }

    // PrintList gets the entries with their total and largest size and their count; dir is the
    // folder being printed, by default the start folder itself.
    Lines Print(std::vector<TFileItem> entries, const std::string& dir = "/data/") {
        // Archive options follow ListOptions, so they are taken again before every print to pick
        // up any change a test made.
        settings.ArchiveOptions = SetArchiveOptions(settings.ListOptions);
        std::int64_t size = 0, largest = 0;
        for (const TFileItem& e : entries)
            size += e.Size, largest = std::max(largest, e.Size);
        // FileCount keeps growing across calls; tests that need numbering from 1 set it back to 0
        // first.
        state.FileCount += static_cast<std::int32_t>(entries.size());
        document.Clear();
        ListPrinter printer(settings, state, document, locale, shortNames, comments, 2026);
        printer.PrintList(entries, dir, settings.ListOptions, false, size, largest,
                          static_cast<std::int32_t>(entries.size()));
        return test::Lines(document);
    }

    // Every test item is dated 02.01.2020.
    static TFileItem Item(std::string name, std::int64_t size = 0, std::uint32_t attr = 0) {
        return NewCurrentItem(std::move(name), "02.01.2020", size, "", attr);
    }

    ListSettings settings;
    RunState state;
    Document document;
    Locale locale;  // dd.MM.yyyy, HH:mm:ss, HH:mm, "."
    test::FakeShortNames shortNames;
    NoAutoComments comments;
};

// Tokens are matched in the pattern regardless of case, one kind at a time in the token table's
// order, and text already put in is never scanned again, so a name like "%" or "FILE_VER" next to
// a % makes no token. Removing %TIME joins its neighbours, which only a token handled after %TIME
// picks up: "[%%TIMEFEXT]" gives "[.txt]", while "[%%TIMENAME]" keeps "%NAME".
TEST_F(ListPrinterTest, TokensOfThePatternAreFilledIgnoringCase) {
    settings.FixedColumns = false;
    struct Row {
        const char* name;
        const char* pattern;
        TFileItem item;
        Lines lines;
    };
    const Row rows[] = {
        {"a token inside a name stays text", "%NAME %SIZE", Item("100%SIZE.txt", 5), {"100%SIZE.txt 5"}},
        {"lower and mixed case tokens", "%name|%Size|%fExT", Item("a.TXT", 7), {"a.TXT|7|.TXT"}},
        {"\\n starts a new paragraph", "%NAME\\n  %SIZE", Item("x", 1), {"x", "  1"}},
        {"%TIME is removed, %DATE holds date and time", "[%DATE][%TIME]", Item("x"), {"[02.01.2020 ][]"}},
        {"%PATH ends in a separator", "%PATH%NAME", Item("f"), {"/data/f"}},
        {"literal text and unknown tokens stay", "COPY %NAME A: %FOO", Item("f"), {"COPY f A: %FOO"}},
        {"a name after a % forms no token", "%%NAME", Item("FILE_VER"), {"%FILE_VER"}},
        {"a name before pattern text forms no token", "%NAMEX %%name%DATE", Item("%"), {"%X %%02.01.2020 "}},
        {"the first token in order wins: %NAMEX is %NAME and X", "%NAMEX", Item("f"), {"fX"}},
        {"the removed %TIME joins its neighbours into a later token", "[%%TIMEFEXT]", Item("a.txt"), {"[.txt]"}},
        {"... but not into an earlier one", "[%%TIMENAME]", Item("a.txt"), {"[%NAME]"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        settings.ActivePattern = row.pattern;
        EXPECT_EQ(row.lines, Print({row.item}));
    }
}

// The extension runs from a dot to the end; a name whose only dot is its first character is all
// extension and has no base name.
TEST_F(ListPrinterTest, NamesBaseNamesAndExtensions) {
    settings.FixedColumns = false;
    settings.ActivePattern = "[%FNAM][%FEXT]";
    struct Row {
        const char* name;
        const char* line;
    };
    for (const Row& row : {Row{"README", "[README][]"}, Row{".profile", "[][.profile]"}, Row{"a.txt.txt", "[a][.txt]"},
                           Row{"Report.TXT.txt", "[Report][.txt]"}, Row{"photo.jpg", "[photo][.jpg]"}}) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Lines{row.line}, Print({Item(row.name)}));
    }
}

// With fixed columns the name is filled or cut to MaxLength 8, six characters plus "..", and sizes
// are right-aligned to the width of the largest size with its digit groups: 1.234.567 has nine
// characters, so 5 gets eight blanks.
TEST_F(ListPrinterTest, FixedColumns) {
    settings.MaxLength = 8;
    settings.SortCriteria = SortCriterion::None;
    settings.ActivePattern = "[%NAME]";
    EXPECT_EQ((Lines{"[abcdef..]", "[abcdef  ]", "[abcdef..]"}),
              Print({Item("abcdefghijklmn"), Item("abcdef"), Item("abcdef" + std::string(294, 'z'))}));

    settings.ActivePattern = "[%SIZE]";
    EXPECT_EQ((Lines{"[        5]", "[1.234.567]", "[        0]"}),
              Print({Item("a", 5), Item("b", 1234567), Item("c", 0)}));

    settings.ActivePattern = "[%DATE]";  // filled to the short date format's length + 4
    EXPECT_EQ((Lines{"[   02.01.2020 ]"}), Print({Item("a")}));
    settings.IncludeTime = true;  // + the short time format's length + 6
    EXPECT_EQ((Lines{"[          02.01.2020 ]"}), Print({Item("a")}));
}

// With MaxLength 10 the name column spans 10 display columns on every line, and with the bar and
// the widest size, 333, the second bar follows at 14, whether the name holds ideographs, a
// combining accent or a cut beside a wide letter.
TEST_F(ListPrinterTest, WideAndCombiningNamesLineUp) {
    settings.MaxLength = 10;
    settings.SortCriteria = SortCriterion::None;
    settings.ActivePattern = "%NAME|%SIZE|%COMM";
    const Lines lines = Print({
        Item("plain.txt", 1), Item("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.txt", 22),   // three ideographs
        Item("cafe\xCC\x81.txt", 333),                                                // an NFD accent
        Item("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE6\x97\xA5\xE6\x9C\xAC.txt", 4),  // cut inside the name
        Item("\xEF\xBC\xA1\xEF\xBC\xA2\xEF\xBC\xA3\xEF\xBC\xA4\xEF\xBC\xA5x", 5),     // cut beside a wide letter
    });
    ASSERT_EQ(5u, lines.size());
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        const std::size_t bar = line.find('|');
        const std::size_t second = line.find('|', bar + 1);
        EXPECT_EQ(10, test::Wcswidth(line.substr(0, bar)));
        EXPECT_EQ(14, test::Wcswidth(line.substr(0, second)));
    }
}

// %DUSG rounds each size up to whole 4096-byte clusters, so 1 byte uses 4.096 and 4097 bytes use
// 8.192; with KB both columns are in kilobytes, 4097 bytes showing as 4 KB, and a delimited list
// writes the same numbers without digit groups.
TEST_F(ListPrinterTest, SizesInKilobytesAndDiskUsage) {
    settings.FixedColumns = false;
    settings.SortCriteria = SortCriterion::None;
    settings.ActivePattern = "%SIZE|%DUSG";
    const std::vector<TFileItem> items = {Item("a", 0), Item("b", 1), Item("c", 4096), Item("d", 4097),
                                          Item("e", 2048)};
    EXPECT_EQ((Lines{"0|0", "1|4.096", "4.096|4.096", "4.097|8.192", "2.048|4.096"}), Print(items));
    settings.ListOptions.KB = true;
    EXPECT_EQ((Lines{"0 KB|0 KB", "1 KB|4 KB", "4 KB|4 KB", "4 KB|8 KB", "2 KB|4 KB"}), Print(items));
    settings.ListOptions.KB = false;
    settings.FormatSDV = true;  // a delimited list has no digit groups
    EXPECT_EQ((Lines{"0|0", "1|4096", "4096|4096", "4097|8192", "2048|4096"}), Print(items));
}

// %NUMB is zero-filled to NumDigits, and attribute letters appear only once IncludeAttr is set.
TEST_F(ListPrinterTest, AttributesAndNumbers) {
    settings.FixedColumns = false;
    settings.SortCriteria = SortCriterion::None;
    settings.ActivePattern = "%NUMB:%ATTR";
    settings.NumDigits = 3;
    const std::vector<TFileItem> items = {Item("a", 0, 33), Item("b", 0, 6), Item("c", 0, 1), Item("d", 0, 35)};
    EXPECT_EQ((Lines{"001:", "002:", "003:", "004:"}), Print(items));
    settings.IncludeAttr = true;
    EXPECT_EQ((Lines{"001:RA", "002:", "003:R", "004:RHA"}), Print(items));

    // Without the reset the numbering goes on from folder to folder.
    settings.ListOptions.ResetCounter = false;
    // With the running count back at 0, the first print numbers 1 to 4 and the next goes on from
    // 5.
    state.FileCount = 0;
    Print(items);
    EXPECT_EQ((Lines{"005:RA", "006:", "007:R", "008:RHA"}), Print(items));
    // A number wider than NumDigits is written in full: the 1234th entry shows four digits, not
    // three.
    std::vector<TFileItem> many(1234, Item("x"));
    state.FileCount = 0;
    EXPECT_EQ("1234:", Print(many).back());
}

// %NDOS prints the short name the fake knows; with ShortFNames the short name also replaces %NAME,
// and LowerCase lowers it.
TEST_F(ListPrinterTest, ShortNames) {
    shortNames.names = {{"Long File Name.text", "LONGFI~1.TEX"}};
    settings.ActivePattern = "[%NAME][%NDOS][%FNAM]";
    settings.FixedColumns = false;
    EXPECT_EQ((Lines{"[Long File Name.text][LONGFI~1.TEX][Long File Name]"}), Print({Item("Long File Name.text")}));
    settings.ListOptions.ShortFNames = true;
    settings.ListOptions.LowerCase = true;
    EXPECT_EQ((Lines{"[longfi~1.tex][longfi~1.tex][]"}), Print({Item("Long File Name.text")}));
    settings.FixedColumns = true;  // the name column fills the 12 blanks of a missing short name
    settings.ListOptions.LowerCase = false;
    shortNames.names.clear();
    const std::string blanks30(30, ' ');
    EXPECT_EQ((Lines{"[" + blanks30 + "][            ][" + blanks30 + "]"}), Print({Item("x.txt")}));
}

// NoAutoComments fills no records, so every metadata token prints empty.
TEST_F(ListPrinterTest, MetadataTokensWithoutReaders) {
    settings.FixedColumns = false;
    settings.ActivePattern = "[%IPTC_DAT][%MP3_TIT][%FILE_VER][%COMM]";
    EXPECT_EQ((Lines{"[][][][]"}), Print({Item("photo.jpg")}));  // no date is shown as none
}

// Fills the records as a reader would and counts its calls.
class CountingComments : public AutoCommentsSource {
  public:
    // Counts how many times a file was read for comments and metadata.
    int calls = 0;
    void CheckDesctriptIonFile(const std::string&) override {}
    // The title holds the path, so a test can tell which file's read last filled the records.
    std::string AutoComments(const std::string& path, const ListSettings&, MetadataRecords& records) override {
        ++calls;
        records.id3.Title = "Title of " + path;
        records.version.ProductVersion = "1.0";
        return "comment";
    }
};

TEST_F(ListPrinterTest, AutoCommentsAreReadOnlyWhenTheLineAsksForThem) {
    CountingComments counting;
    settings.FixedColumns = false;
    settings.UseAutoComments = false;
    settings.ActivePattern = "%NAME [%MP3_TIT] [%FILE_VER]";
    auto print = [&](std::vector<TFileItem> items) {
        document.Clear();
        ListPrinter printer(settings, state, document, locale, shortNames, counting, 2026);
        printer.PrintList(items, "/d/", settings.ListOptions, false, 0, 0, 0);
        return test::Lines(document);
    };
    // Without AutoComments only executables are read; the MP3 record keeps what it last held,
    // the version strings are cleared for every file.
    EXPECT_EQ((Lines{"app.exe [Title of /d/app.exe] [1.0]", "song.mp3 [Title of /d/app.exe] []"}),
              print({Item("app.exe"), Item("song.mp3")}));
    // One read for two files: only app.exe was opened.
    EXPECT_EQ(1, counting.calls);
    settings.ActivePattern = "%NAME %SIZE";
    print({Item("app.exe")});
    EXPECT_EQ(1, counting.calls);  // no token asks for it: the file is not opened
}

// Gives every file the same comment and metadata, as a reader would have found them.
class FixedComments : public AutoCommentsSource {
  public:
    // found replaces the records on every call, so every file gets exactly this metadata.
    std::string comment;
    MetadataRecords found;
    void CheckDesctriptIonFile(const std::string&) override {}
    std::string AutoComments(const std::string&, const ListSettings&, MetadataRecords& records) override {
        records = found;
        return comment;
    }
};

// Whatever a file holds, one file is one line: control characters from its contents become "?".
TEST_F(ListPrinterTest, TextFromInsideFilesNeverBreaksTheLine) {
    FixedComments comments;
    comments.found.id3.Title = "Song\r\nforged line\x1b[2J";
    comments.found.iptc.Caption = "Line one\r\nLine two";
    settings.FixedColumns = false;
    settings.UseAutoComments = true;
    settings.ActivePattern = "%NAME|%COMM|%MP3_TIT";
    auto print = [&](std::vector<TFileItem> items, bool fromCatalog = false) {
        document.Clear();
        ListPrinter printer(settings, state, document, locale, shortNames, comments, 2026);
        printer.PrintList(items, "/d/", settings.ListOptions, fromCatalog, 0, 0, 1);
        return test::Lines(document);
    };
    // The tab is kept in a normal list, while BEL, NUL, DEL and the two-byte character each become
    // one '?'.
    comments.comment = std::string("a\tb\x07") + '\0' + "c\x7f\xc2\x9b";  // tab, BEL, NUL, DEL, CSI
    EXPECT_EQ((Lines{"x.mp3|a\tb??c??|Song??forged line?[2J"}), print({Item("x.mp3")}));

    // A catalog's entries are text from a file as well.
    TFileItem entry = NewCurrentItem("y.txt", "1.1.2006\x1b[31m", 0, "", 0);
    // Catalog entries are cleaned the same way, in their date as in their comment.
    entry.Comment = "note\x07\x1b]0;title\x07";
    settings.ActivePattern = "%NAME|%DATE|%COMM";
    EXPECT_EQ((Lines{"y.txt|1.1.2006?[31m |note??]0;title?"}), print({entry}, true));

    // The caption keeps its own line breaks where the long-caption mode keeps them, except in a
    // delimited list; a tab there could pass for a separator.
    comments.comment = comments.found.iptc.Caption;
    settings.ActivePattern = "%NAME|%COMM|%IPTC_CAP";
    settings.LongCaption = 1;
    EXPECT_EQ((Lines{"p.jpg|Line one", "Line two|Line one", "Line two"}), print({Item("p.jpg")}));
    settings.LongCaption = 2;
    EXPECT_EQ((Lines{"p.jpg|Line one??Line two|Line one??Line two"}), print({Item("p.jpg")}));
    settings.LongCaption = 1;
    // In a delimited list even LongCaption 1 replaces the breaks, and the tab becomes '?' as well.
    settings.rbSDV = true;
    settings.rbNormal = false;
    comments.found.iptc.Caption = comments.comment = "tab\there\r\nnext";
    EXPECT_EQ((Lines{"p.jpg|tab?here??next|tab?here??next"}), print({Item("p.jpg")}));
}

// The 30 characters of an MP3 field are a column: lists without fixed columns get the text alone.
TEST_F(ListPrinterTest, Mp3FieldsFillTheirColumnOnlyInFixedColumns) {
    FixedComments comments;
    comments.found.id3.Title = "Song" + std::string(26, ' ');
    comments.found.id3.Genre = "Rock" + std::string(26, ' ');
    // The track has one trailing blank; it is kept under fixed columns and trimmed without them.
    comments.found.id3.Track = "7 ";
    settings.UseAutoComments = true;
    settings.ActivePattern = "[%MP3_TIT][%MP3_GEN][%MP3_TRK]";
    auto print = [&] {
        document.Clear();
        ListPrinter printer(settings, state, document, locale, shortNames, comments, 2026);
        std::vector<TFileItem> items{Item("a.mp3")};
        printer.PrintList(items, "/d/", settings.ListOptions, false, 0, 0, 1);
        return test::Lines(document).at(0);
    };
    settings.FixedColumns = true;
    EXPECT_EQ("[Song" + std::string(26, ' ') + "][Rock" + std::string(26, ' ') + "][7 ]", print());
    settings.FixedColumns = false;
    EXPECT_EQ("[Song][Rock][7]", print());
}

// The header names the folder relative to StartDir unless FullPath is set, the start folder itself
// as "/"; the summary gives the file count and total size, in KB when KB is set, plus a disk-space
// line for %DUSG.
TEST_F(ListPrinterTest, FolderHeadersAndSummaries) {
    settings.ListOptions.FolderHeader = true;
    settings.ListOptions.FolderSummary = true;
    settings.ActivePattern = "%NAME";
    settings.FixedColumns = false;
    settings.ListOptions.FullPath = false;
    // Even with no entries the block has six paragraphs: blank lines around the title and before
    // the summary.
    EXPECT_EQ((Lines{"", "Directory of /", "", "", " 0 file(s) found", " Total file size 0 bytes"}),
              Print({}, "/data/"));
    EXPECT_EQ("Directory of Sub", Print({}, "/data/Sub/").at(1));
    settings.ListOptions.FullPath = true;
    EXPECT_EQ("Directory of /data/Sub", Print({}, "/data/Sub/").at(1));
    state.StartDir = "/";
    EXPECT_EQ("Directory of /", Print({}, "/").at(1));
    settings.ListOptions.FullPath = false;
    EXPECT_EQ("Directory of Sub", Print({}, "/Sub/").at(1));

    settings.ListOptions.KB = true;
    EXPECT_EQ(" Total file size 0 KB", Print({}).back());
    settings.ListOptions.KB = false;
    settings.ActivePattern = "%NAME %dusg";  // only the exact token asks for the disk line
    EXPECT_EQ(" Total file size 1 bytes", Print({Item("a", 1)}).back());
    settings.ActivePattern = "%NAME %DUSG";
    const Lines withDiskUsage = Print({Item("a", 1)});
    // 4.096 bytes is the one whole cluster a 1-byte file takes, with digit groups.
    EXPECT_EQ((Lines{" Total file size 1 bytes", " Total disk space used 4.096 bytes"}),
              Lines(withDiskUsage.end() - 2, withDiskUsage.end()));
}

// Members follow their archive sorted by name, a.txt before b.txt though it was added second,
// numbered by a counter of their own and ended by an empty line; the summary counts archive
// members apart from files. In tree view the Level sets how many "|  " each line starts with.
TEST_F(ListPrinterTest, ArchiveMembers) {
    settings.ActivePattern = "%NUMB %NAME %SIZE %DATE";
    settings.FixedColumns = false;
    settings.ListOptions.FolderSummary = true;
    TFileItem archive = Item("pack.zip", 300);
    archive.Members.emplace();
    archive.Members->push_back(NewCurrentItem("|--> b.txt", "03.03.2003", 5000000000, "", 0));
    archive.Members->push_back(NewCurrentItem("|--> a.txt", "04.04.2004", 7, "", 0));
    const Lines lines = Print({archive, Item("z.txt", 1)});
    const Lines expected = {
        "01 pack.zip 300 02.01.2020 ",
        "01 |--> a.txt 7 04.04.2004 ",  // member lists never reset the counter
        "02 |--> b.txt 5.000.000.000 03.03.2003 ",
        "",
        "02 z.txt 1 02.01.2020 ",
        "",
        " 2 file(s) found",
        " Total file size 301 bytes",
        "",
        " 2 file(s) found in archives",
    };
    EXPECT_EQ(expected, lines);

    settings.ListOptions.TreeViewMode = true;
    settings.ListOptions.FolderSummary = false;
    state.Level = 2;
    EXPECT_EQ((Lines{"|  |-- /data", "|  |  |-- pack.zip", "|  |  |  |--> a.txt", "|  |  |  |--> b.txt", "|  |  ",
                     "|  |  |-- z.txt", "|  |  "}),
              Print({archive, Item("z.txt", 1)}));
}

// In HTML mode the names and the folder path are written with < > & as entities while the
// pattern's own markup stays, the header and summary sit in <p> blocks, and the member list closes
// its table inside the archive's table.
TEST_F(ListPrinterTest, HtmlBlocks) {
    settings.rbHTML = true;
    settings.rbNormal = false;
    settings.FixedColumns = false;
    settings.ListOptions.FolderHeader = true;
    settings.ListOptions.FolderSummary = true;
    settings.ActivePattern = "<tr><td>%NAME</td></tr>";
    TFileItem archive = Item("a<b>.zip", 2048);
    archive.Members.emplace();
    archive.Members->push_back(NewCurrentItem("|--> m&m.txt", "", 1, "", 0));
    const Lines expected = {
        "",
        "<p>",
        "<b>Directory of /data/x&amp;y</b>",
        "</p>",
        "<table>",
        "<tr><td>a&lt;b&gt;.zip</td></tr>",
        "<tr><td>|--&gt; m&amp;m.txt</td></tr>",
        "",
        "</table>",
        "<br>",  // the member list inside the table
        "</table>",
        "<br>",
        "<p>",
        "1 file(s) found<br>",
        "Total file size 2.048 bytes<br>",
        "</p>",
        "<br>1 file(s) found in archives<br>",
    };
    EXPECT_EQ(expected, Print({archive}, "/data/x&y/"));
}

// A delimited list prints only entry lines even with header and summary switched on, and FormatSDV
// drops the digit groups from sizes.
TEST_F(ListPrinterTest, DelimitedBlocksHaveNoHeaderOrSummary) {
    settings.rbSDV = true;
    settings.rbNormal = false;
    settings.FormatSDV = true;
    settings.FixedColumns = false;
    settings.ListOptions.FolderHeader = true;
    settings.ListOptions.FolderSummary = true;
    settings.ActivePattern = "\"%NAME\";\"%SIZE\"";
    EXPECT_EQ((Lines{"\"a\";\"12345\""}), Print({Item("a", 12345)}));
    // A qualifier inside a name is written twice, so the field does not end early.
    settings.TextQualifier = "\"";
    // Only the qualifier is doubled; the ';' separator inside the name is left as it is.
    EXPECT_EQ((Lines{"\"say \"\"hi\"\";.txt\";\"1\""}), Print({Item("say \"hi\";.txt", 1)}));
}

// A line break in the name turns into '?' in every token built from the name.
TEST_F(ListPrinterTest, ControlCharactersInNamesDoNotSplitLines) {
    settings.FixedColumns = false;
    settings.ActivePattern = "%NAME|%FNAM";
    EXPECT_EQ((Lines{"two?lines.txt|two?lines"}), Print({Item("two\nlines.txt")}));
}

// MakePattern starts with %NAME and adds size, date, time and attributes for the four flags in
// that order; TokensIn sets one bit per token found, at the token's enum value, matching any case
// and skipping unknown names.
TEST(Tokens, MakePatternAndTokenTable) {
    EXPECT_EQ("%NAME", MakePattern(false, false, false, false));
    EXPECT_EQ("%NAME %SIZE %DATE %TIME %ATTR", MakePattern(true, true, true, true));
    EXPECT_EQ("%NAME %SIZE %TIME", MakePattern(true, false, true, false));
    EXPECT_EQ(34u, kTokenTexts.size());
    EXPECT_EQ(
        (std::uint64_t{1} << static_cast<int>(Token::NAME)) | (std::uint64_t{1} << static_cast<int>(Token::MP3_TIT)),
        TokensIn("x %name %Mp3_Tit %nothing"));
}

// Each token becomes a column once, in order of first appearance; %TIME adds no column next to
// %DATE, but standing alone it takes its own place.
TEST(Tokens, PatternColumnsInOrderOnceEach) {
    struct Row {
        const char* name;
        const char* pattern;
        std::vector<Token> columns;
    };
    const Row rows[] = {
        {"simple mode", "%NAME %SIZE %DATE %TIME %ATTR", {Token::NAME, Token::SIZE, Token::DATE, Token::ATTR}},
        {"cells and case", "<tr><td>%mp3_tit</td><td>%Name</td></tr>", {Token::MP3_TIT, Token::NAME}},
        {"a repeated token", "%NAME %NAME\\n%FEXT", {Token::NAME, Token::FEXT}},
        {"%TIME alone gives the date's column", "%TIME;%NAME", {Token::TIME, Token::NAME}},
        {"no tokens", "100% %FOO", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.columns, PatternColumns(row.pattern));
    }
    // Every column name is a plain identifier that JSON, CSV and scripts take as it is.
    for (const TokenInfo& token : kTokens) {
        SCOPED_TRACE(token.text);
        EXPECT_EQ(std::string::npos, token.column.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_"));
    }
}

}  // namespace
}  // namespace tabulo
