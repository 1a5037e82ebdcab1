/*
 * Checks the text helpers that list output rests on: splitting added text into paragraphs at any
 * kind of line break, grouping the digits of 64-bit numbers, rounding byte counts to kilobytes,
 * fitting text into columns counted in display cells, and splitting and matching filter masks.
 * Most tests are tables of rows run in a loop, with SCOPED_TRACE naming the row that failed. Each
 * row stands alone, building its own Document or calling a free function, so rows can be added or
 * reordered freely.
 */
#include <gtest/gtest.h>

#include "document/Document.h"
#include "engine/FilterMasks.h"
#include "engine/NumberFormat.h"
#include "support/Fakes.h"

namespace tabulo {
namespace {

// CR LF and LF CR each count as one break, and a lone CR or LF as one, so a break at the very end
// leaves an empty last paragraph: "one\r\ntwo\r" gives "one", "two" and "".
TEST(AppendText, CutsAtEveryKindOfLineBreak) {
    struct Row {
        const char* name;
        std::string text;
        std::vector<std::string> paragraphs;
    };
    const Row rows[] = {
        {"empty text gives one empty paragraph", "", {""}},
        {"CR LF, then a lone CR at the end", "one\r\ntwo\r", {"one", "two", ""}},
        {"LF alone and CR alone", "a\nb\rc", {"a", "b", "c"}},
        {"LF CR is one break", "a\n\rb", {"a", "b"}},
        {"header between two CRs", "\rDirectory of x\r", {"", "Directory of x", ""}},
        {"two breaks in a row", "a\r\n\r\nb", {"a", "", "b"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Document document;
        document.AddBoldText(row.text);
        EXPECT_EQ(row.paragraphs, test::Lines(document));
        // Every paragraph made from the text, even an empty one, must hold a first run in bold and
        // keep paragraph style 0; at() makes the test fail instead of reading past an empty run
        // list.
        for (const Paragraph& p : document.Paragraphs()) {
            EXPECT_EQ(kBoldText, p.runs.at(0).style);
            EXPECT_EQ(0, p.paragraphStyle);
        }
    }
}

TEST(NumberFormat, ThousandsKilobytesAndColumns) {
    // Zero formats as an empty string, not "0", and numbers below 1000 get no separator.
    EXPECT_EQ("", FormatThousands(0, "."));
    EXPECT_EQ("999", FormatThousands(999, "."));
    EXPECT_EQ("1.234.567", FormatThousands(1234567, "."));
    EXPECT_EQ("-1,000", FormatThousands(-1000, ","));
    // The literal is split because a hex escape takes in every hex digit that follows it; written
    // as one literal, "000" would become part of the last escape.
    EXPECT_EQ(
        "5\xE2\x80\xAF"
        "000",
        FormatThousands(5000, "\xE2\x80\xAF"));
    EXPECT_EQ("9.223.372.036.854.775.807", FormatThousands(INT64_MAX, "."));
    // INT64_MIN has no positive counterpart in int64, yet every group down to the last one, 808,
    // must come out exactly.
    EXPECT_EQ("-9<sep>223<sep>372<sep>036<sep>854<sep>775<sep>808", FormatThousands(INT64_MIN, "<sep>"));
    // A separator of any length is inserted as it is: 1234 gives "1", the separator, then "234".
    EXPECT_EQ("1-sep-is-long-234", FormatThousands(1234, "-sep-is-long-"));

    struct Kb {
        std::int64_t bytes;
        std::int64_t kb;
        const char* text;
    };
    // KBValue rounds down but gives at least 1 for any nonzero size, negative ones included: 2047
    // bytes give 1, 2048 give 2, and 5000000000 / 1024 = 4882812.5 gives 4882812.
    for (const Kb& row : {Kb{0, 0, "0 KB"}, Kb{1, 1, "1 KB"}, Kb{1023, 1, "1 KB"}, Kb{2047, 1, "1 KB"},
                          Kb{2048, 2, "2 KB"}, Kb{-5, 1, "1 KB"}, Kb{5000000000, 4882812, "4882812 KB"}}) {
        SCOPED_TRACE(row.bytes);
        EXPECT_EQ(row.kb, KBValue(row.bytes));
        EXPECT_EQ(row.text, FormatKB(row.bytes));
    }

    // Text longer than the width keeps width minus two characters and ends in "..", shorter text
    // is filled with blanks, and text of exactly the width is unchanged: 14 letters at width 8
    // give 6 letters plus "..".
    EXPECT_EQ("abcdef..", FitToWidth("abcdefghijklmn", 8));
    EXPECT_EQ("abcdef  ", FitToWidth("abcdef", 8));
    EXPECT_EQ("abcdefgh", FitToWidth("abcdefgh", 8));
    // A 300-character text is cut the same way, so only its first six characters reach the result.
    EXPECT_EQ("abcdef..", FitToWidth(std::string(300, 'a').replace(0, 6, "abcdef"), 8));
    // Widths count characters: six umlauts are six characters, cut between characters.
    EXPECT_EQ("\xC3\xBC\xC3\xBC\xC3\xBC..", FitToWidth("\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC", 5));
    EXPECT_EQ("\xC3\xBC  ", FitToWidth("\xC3\xBC", 3));
}

// Widths are display columns: each ideograph takes two and a combining mark none, so filling and
// cutting both count columns, not characters or bytes.
TEST(NumberFormat, ColumnsCountDisplayCells) {
    struct Row {
        const char* name;
        std::string text;
        std::size_t width;
        std::string fitted;
    };
    const std::string nihongo = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";  // three ideographs, six columns
    // At width 5, ".." needs 2 columns and leaves 3 for text; one ideograph takes 2, a second
    // would need 4, so the result is one ideograph, "..", and one blank filling the fifth column.
    const Row rows[] = {
        {"wide characters are filled to their columns", nihongo, 8, nihongo + "  "},
        {"wide characters are cut at a column", nihongo + "x", 6, "\xE6\x97\xA5\xE6\x9C\xAC.."},
        {"a wide character that does not fit leaves a blank", nihongo, 5, "\xE6\x97\xA5.. "},
        {"a combining mark takes no column", "cafe\xCC\x81", 6, "cafe\xCC\x81  "},
        {"a combining mark stays with its letter",
         "abe\xCC\x81"
         "defgh",
         5, "abe\xCC\x81.."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.fitted, FitToWidth(row.text, row.width));
    }
    // PadLeft fills on the left up to the column width: three ideographs take six columns, so two
    // blanks reach 8.
    std::string size = nihongo;
    PadLeft(size, 8);
    EXPECT_EQ("  " + nihongo, size);
}

// Masks are cut at semicolons and upper-cased, and empty pieces are dropped. In the last row only
// 99 characters after the first semicolon are kept: 97 x's, the ';' and the '*' that starts "*.b",
// so that '*' stands alone as the last mask.
TEST(FilterMasks, SplitsTheFilterText) {
    struct Row {
        const char* name;
        std::string filter;
        std::vector<std::string> masks;
    };
    const Row rows[] = {
        {"default", "*.*", {"*.*"}},
        {"six masks of the executable item",
         "*.exe;*.com;*.bat;*.cmd;*.pif;*.dll",
         {"*.EXE", "*.COM", "*.BAT", "*.CMD", "*.PIF", "*.DLL"}},
        {"blanks stay part of a mask", "*.txt; *.doc", {"*.TXT", " *.DOC"}},
        {"a final semicolon adds nothing", "*.txt;", {"*.TXT"}},
        {"empty filter gives no masks", "", {}},
        {"text beyond 99 characters after a semicolon is lost",
         "*.a;" + std::string(97, 'x') + ";*.b;*.c",
         {"*.A", std::string(97, 'X'), "*"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.masks, GetUserExtension(row.filter));
    }
}

// Case is ignored, '?' stands for exactly one character, a two-byte letter counting as one, and
// '*' for any run, even an empty one; "*.*" matches a name with no dot, "readme.*" matches
// "readme", and an empty mask matches nothing.
TEST(FilterMasks, MatchesLikeTheOriginalPlatform) {
    struct Row {
        const char* mask;
        const char* name;
        bool matches;
    };
    const Row rows[] = {
        {"*.*", "README", true},
        {"*.*", "archive.tar.gz", true},
        {"*", ".hidden", true},
        {"*.TXT", "notes.txt", true},
        {"*.txt", "NOTES.TXT", true},
        {"*.txt", "notes.txt.bak", false},
        {"a?c.*", "abc.doc", true},
        {"a?c.*", "ac.doc", false},
        {"a?c",
         "a\xC3\xBC"
         "c",
         true},
        {"readme.*", "readme", true},
        {"*.mp3", "song.mp3x", false},
        {"*a*b*", "xxaxxbxx", true},
        {"", "anything", false},
        {"\xC3\x9C*",
         "\xC3\xBC"
         "ber",
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.mask) + " ~ " + row.name);
        EXPECT_EQ(row.matches, FileMask(row.mask).Matches(row.name));
    }
}

}  // namespace
}  // namespace tabulo
