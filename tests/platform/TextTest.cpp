/*
 * Tests text helpers in the utf8 namespace and date formatting and parsing. The UTF-8 cases fix
 * how malformed input is handled: each invalid or truncated byte counts as one character and one
 * column and passes through case mapping unchanged, while display width must agree with
 * test::Wcswidth from the test support code. Cluster-aware truncation, conversion from other
 * encodings, control replacement and HTML escaping follow. The date tests format a fixed local
 * time with default names and parse text against a pattern and a reference year, expecting a
 * TabuloError with a fixed message on failure.
 */
#include <gtest/gtest.h>

#include "platform/DateTime.h"
#include "platform/TabuloError.h"
#include "platform/Utf8.h"
#include "support/Wcswidth.h"

namespace tabulo {
namespace {

TEST(Utf8, CountsCharactersAndKeepsInvalidBytes) {
    struct Row {
        const char* name;
        std::string text;
        std::size_t chars;
        std::string firstTwo;
    };
    // Each row gives the expected character count and the bytes of the first two characters; in
    // the last two rows every byte of a broken sequence counts alone, so two bytes count as two
    // characters and three as three.
    const Row rows[] = {
        {"ascii", "abc", 3, "ab"},
        {"two-byte letters", "\xC3\xBC\xC3\xA4x", 3, "\xC3\xBC\xC3\xA4"},
        {"four-byte emoji", "\xF0\x9F\x98\x80z", 2, "\xF0\x9F\x98\x80z"},
        {"invalid byte is one character",
         "\xFF"
         "a",
         2,
         "\xFF"
         "a"},
        {"truncated sequence", "\xE2\x82", 2, "\xE2\x82"},
        {"surrogate encoded is invalid", "\xED\xA0\x80", 3, "\xED\xA0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.chars, utf8::CharCount(row.text));
        EXPECT_EQ(row.firstTwo, std::string(utf8::FirstChars(row.text, 2)));
    }
}

TEST(Utf8, DisplayWidthCountsColumnsAsTheCLibraryDoes) {
    const char* rows[] = {
        "plain.txt",
        "caf\xC3\xA9.txt",                                   // precomposed accent
        "cafe\xCC\x81.txt",                                  // e and a combining acute accent
        "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.txt",          // three ideographs
        "\xE3\x81\xB2\xE3\x82\x89\xE3\x81\x8C\xE3\x81\xAA",  // hiragana
        "\xEF\xBC\xA1\xEF\xBC\xA2",                          // fullwidth letters
        "\xEF\xBD\xB6\xEF\xBE\x85",                          // halfwidth katakana
        "\xED\x95\x9C\xEA\xB8\x80",                          // Hangul syllables
        "\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB",              // the same syllable as conjoining jamo
        "\xE0\xB8\x81\xE0\xB8\xB1\xE0\xB8\x9A",              // Thai with a vowel mark above
        "\xF0\x9F\x98\x80 smile",                            // emoji
        "a\xE2\x80\x8B"
        "b\xC2\xAD"
        "c",                             // zero-width space, soft hyphen
        "\xE3\x80\x80\xCE\xB1\xD0\x96",  // ideographic space, Greek, Cyrillic
        "x\xE2\x83\x9D",                 // an enclosing mark
    };
    for (const char* text : rows) {
        SCOPED_TRACE(text);
        // The expected width comes from test::Wcswidth, so these rows demand agreement with that
        // function rather than fixed numbers.
        EXPECT_EQ(test::Wcswidth(text), static_cast<int>(utf8::DisplayWidth(text)));
    }
    // One column for a, one for the invalid byte and one for b give 3.
    EXPECT_EQ(3u, utf8::DisplayWidth("a\xFF"
                                     "b"));  // a byte that is not UTF-8 takes one column
}

TEST(Utf8, FirstColumnsNeverCutsACluster) {
    struct Row {
        const char* name;
        std::string text;
        std::size_t columns;
        std::string kept;
    };
    // The column count is a budget and a cluster is kept only if it fits whole; in the second row
    // ab uses 2 of 3 columns, the wide character needs 2 more, so it and everything after it are
    // dropped.
    const Row rows[] = {
        {"ascii", "abcdef", 4, "abcd"},
        {"a wide character that does not fit stays out",
         "ab\xE6\x97\xA5"
         "c",
         3, "ab"},
        {"wide characters that fit", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 4, "\xE6\x97\xA5\xE6\x9C\xAC"},
        {"a letter keeps its combining mark", "cafe\xCC\x81s", 4, "cafe\xCC\x81"},
        {"conjoining jamo stay one syllable", "\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xABx", 2,
         "\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB"},
        {"a flag is never halved", "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5z", 1, ""},
        {"invalid bytes are clusters of their own",
         "a\xFF\xFE"
         "b",
         2, "a\xFF"},
        {"everything fits", "e\xCC\x81", 5, "e\xCC\x81"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.kept, std::string(utf8::FirstColumns(row.text, row.columns)));
    }
}

TEST(Utf8, CaseMappingIsUnicodeAwareAndKeepsBadBytes) {
    EXPECT_EQ(
        "\xC3\x9C"
        "BER.TXT",
        utf8::ToUpper("\xC3\xBC"
                      "ber.txt"));
    // One input character maps to two output letters here, so the result is longer than the input.
    EXPECT_EQ("STRASSE", utf8::ToUpper("stra\xC3\x9F"
                                       "e"));
    EXPECT_EQ(
        "a\xFF"
        "b",
        utf8::ToLower("A\xFF"
                      "B"));
    // Case is ignored but length is not, so a shorter prefix does not match.
    EXPECT_TRUE(utf8::EqualIgnoreCase(".Txt", ".TXT"));
    EXPECT_FALSE(utf8::EqualIgnoreCase(".txt", ".tx"));
}

TEST(Utf8, OtherEncodings) {
    // Each input byte becomes one character, so five bytes in give five characters of varying
    // UTF-8 length.
    EXPECT_EQ("A\xE2\x80\x9Ex\xC2\xA0\xC3\xBF", utf8::FromWindows1252("A\x84x\xA0\xFF"));
    // The five bytes the code page leaves undefined.
    EXPECT_EQ("\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD",
              utf8::FromWindows1252("\x81\x8D\x8F\x90\x9D"));
    // The explicit length keeps the embedded zero bytes that a C string would end at.
    EXPECT_EQ("A\xC3\xA9\xF0\x9F\x98\x80", utf8::FromUtf16Le(std::string("A\0\xE9\0\x3D\xD8\x00\xDE", 8)));
    // The lone unit yields the same three replacement bytes as the undefined code-page bytes
    // above, B\0 becomes B, and the trailing odd byte is dropped rather than replaced.
    EXPECT_EQ(
        "\xEF\xBF\xBD"
        "B",
        utf8::FromUtf16Le(std::string("\x3D\xD8"
                                      "B\0"
                                      "C",
                                      5)));  // lone surrogate, odd byte
    EXPECT_TRUE(utf8::IsValid("plain \xC3\xA9"));
    EXPECT_FALSE(utf8::IsValid("caf\xE9"));
}

TEST(Utf8, ControlsAndHtml) {
    std::string name =
        "a\nb\rc\td\x1b[0m\xc2\x9b"
        "2J\xc3\xa9";
    // Without a second argument newline, carriage return and tab are all replaced one for one by a
    // question mark, while the text after the escape byte stays.
    utf8::ReplaceControls(name);
    EXPECT_EQ("a?b?c?d?[0m?2J\xc3\xa9", name);  // C1 controls too; other characters stay
    std::string text = "a\tb\r\nc\x07";
    // The second argument lists controls to keep, so the tab survives while CR, LF and the bell
    // each become a question mark.
    utf8::ReplaceControls(text, "\t");
    EXPECT_EQ("a\tb??c?", text);
    EXPECT_EQ("a&amp;b &lt;i&gt; &quot;q&quot;", utf8::HtmlEscape("a&b <i> \"q\""));
}

TEST(DateTimeFormat, WindowsPatternLetters) {
    // Single-digit day, month, hour, minute and second show where a pattern pads to two digits and
    // where it does not.
    LocalDateTime v;
    v.date = {2003, 6, 5};
    v.hour = 9;
    v.minute = 7;
    v.second = 3;
    v.weekday = WeekdayOf(v.date);
    const DateNames names;
    struct Row {
        const char* pattern;
        const char* expected;
    };
    // Doubled letters pad, single letters do not; quoted text is copied literally and two single
    // quotes produce one.
    const Row rows[] = {
        {"dd.MM.yyyy", "05.06.2003"}, {"d/M/yy", "5/6/03"},     {"dddd d MMMM yyyy", "Thursday 5 June 2003"},
        {"ddd, MMM d", "Thu, Jun 5"}, {"HH:mm:ss", "09:07:03"}, {"h:mm tt", "9:07 AM"},
        {"H 'h' m", "9 h 7"},         {"''yy''", "'03'"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pattern);
        EXPECT_EQ(row.expected, FormatDateTime(row.pattern, v, names));
    }
    // The 12-hour clock shows hour 0 as 12 AM and hour 13 as 1 PM, while H keeps the 24-hour
    // value.
    v.hour = 0;
    EXPECT_EQ("12 AM", FormatDateTime("h tt", v, names));
    v.hour = 13;
    EXPECT_EQ("1 PM 13", FormatDateTime("h tt H", v, names));
}

TEST(DateTimeParse, ReadsDatesInTheFormatsOrder) {
    struct Row {
        const char* text;
        const char* format;
        CivilDate expected;
    };
    // The pattern decides the order of day, month and year; surrounding spaces are accepted, a
    // missing year takes the reference year, and a two-digit year lands in a hundred-year window
    // ending just after it, so 46 goes back a century while 45 stays ahead.
    const Row rows[] = {
        {"24.12.2003", "dd.MM.yyyy", {2003, 12, 24}},
        {"12/24/2003", "M/d/yyyy", {2003, 12, 24}},
        {"2003-12-24", "yyyy-MM-dd", {2003, 12, 24}},
        {" 1.2.2006 ", "d.M.yyyy", {2006, 2, 1}},
        {"24.12.03", "dd.MM.yy", {2003, 12, 24}},
        {"24.12.46", "dd.MM.yy", {1946, 12, 24}},  // the window starts 80 years before 2026
        {"24.12.45", "dd.MM.yy", {2045, 12, 24}},
        {"24.12", "dd.MM.yyyy", {2026, 12, 24}},  // without a year: the current one
        {"29.02.2004", "dd.MM.yyyy", {2004, 2, 29}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(row.expected, ParseDate(row.text, row.format, 2026));
    }
}

TEST(DateTimeParse, RejectsTextsThatAreNoDate) {
    // Each text fails for another reason: an impossible month, a day absent in a non-leap year, a
    // trailing time, a leading weekday, empty text, too many parts and no digits.
    for (const char* text : {"13.13.2003", "29.02.2003", "01.02.2006 10:00", "Mon 01.02.2006", "", "1.2.3.4", "x"}) {
        SCOPED_TRACE(text);
        try {
            ParseDate(text, "dd.MM.yyyy", 2026);
            // Reached only when ParseDate returns instead of throwing.
            ADD_FAILURE() << "no error";
        } catch (const TabuloError& e) {
            // The message quotes the input text unchanged, including the empty one.
            EXPECT_EQ("'" + std::string(text) + "' is not a valid date", e.what());
        }
    }
}

}  // namespace
}  // namespace tabulo
