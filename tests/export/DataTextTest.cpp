/*
 * Checks the text pieces the data writers build their output from: JSON string escaping in two
 * modes, CSV field quoting, ISO 8601 times in local time or UTC, Base64, and choosing a data
 * format by name or by file name. Each helper appends to or returns a std::string, so every case
 * compares exact bytes. The time test changes the TZ variable and calls tzset after each change so
 * the C library rereads it, then pins the zone again before its last checks.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "export/DataFormat.h"
#include "export/DataText.h"
#include "support/TempTree.h"

namespace tabulo {
namespace {

TEST(DataText, JsonStringsAreEscapedForTheirPlace) {
    struct Row {
        const char* name;
        std::string text;
        std::string json;      // in a JSON file
        std::string inScript;  // inside an HTML <script> element
    };
    const Row rows[] = {
        {"quote and backslash", "a\"b\\c", R"("a\"b\\c")", R"("a\"b\\c")"},
        {"line breaks and tabs", "a\nb\rc\td", R"("a\nb\rc\td")", R"("a\nb\rc\td")"},
        {"other control characters", std::string("a\x01\x1f\x7f", 4), R"("a\u0001\u001f\u007f")",
         R"("a\u0001\u001f\u007f")"},
        {"a script end cannot end the script", "</script><!--&", R"("</script><!--&")",
         R"("\u003c/script\u003e\u003c!--\u0026")"},
        {"line separators are escaped in scripts",
         "a\xE2\x80\xA8"
         "b\xE2\x80\xA9",
         "\"a\xE2\x80\xA8"
         "b\xE2\x80\xA9\"",
         R"("a\u2028b\u2029")"},
        {"bytes that are not UTF-8 become U+FFFD", "a\xFF\xC3", "\"a\xEF\xBF\xBD\xEF\xBF\xBD\"",
         "\"a\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"UTF-8 stays as it is", "\xE6\x97\xA5\xF0\x9F\x98\x80", "\"\xE6\x97\xA5\xF0\x9F\x98\x80\"",
         "\"\xE6\x97\xA5\xF0\x9F\x98\x80\""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string json, script;
        data::AppendJsonString(json, row.text);
        data::AppendJsonString(script, row.text, true);
        EXPECT_EQ(row.json, json);
        EXPECT_EQ(row.inScript, script);
    }
}

// A field is quoted only when it holds the separator, a quote or a blank at either end; line
// breaks, and a tab when tabs separate fields, become '?' so one entry stays on one line, and
// invalid bytes become U+FFFD.
TEST(DataText, CsvFieldsAreQuotedOnlyWhenNeeded) {
    struct Row {
        const char* name;
        std::string text;
        std::string separator;
        std::string field;
    };
    const Row rows[] = {
        {"plain", "a.txt", ",", "a.txt"},
        {"the separator", "a,b.txt", ",", "\"a,b.txt\""},
        {"another separator", "a,b;c.txt", ";", "\"a,b;c.txt\""},
        {"quotes are doubled", "say \"hi\"", ",", "\"say \"\"hi\"\"\""},
        {"line breaks become ?: one entry, one line", "two\nlines\r.txt", ",", "two?lines?.txt"},
        {"a tab between tab-separated fields", "a\tb", "\t", "a?b"},
        {"blanks at the ends are kept", " a ", ",", "\" a \""},
        {"bytes that are not UTF-8",
         "a\xFF"
         "b",
         ",",
         "a\xEF\xBF\xBD"
         "b"},
        {"markup is just text", "<b>&amp;</b>", ",", "<b>&amp;</b>"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string field;
        data::AppendCsvField(field, row.text, row.separator);
        EXPECT_EQ(row.field, field);
    }
}

TEST(DataText, IsoTimesInLocalTimeWithOffsetOrUtc) {
    // 10:00 UTC on 2003-06-30, read in three different zones.
    const std::int64_t t = test::UtcTime(2003, 6, 30, 10, 0, 0);
    ::setenv("TZ", "XYZ-2", 1);  // two hours east of UTC, without daylight saving
    ::tzset();
    // A POSIX TZ offset counts hours west of UTC, so XYZ-2 is two hours east: 10:00 UTC prints as
    // 12:00+02:00.
    EXPECT_EQ("2003-06-30T12:00:00+02:00", data::IsoTime(t, false));
    // With utc set the time is written in UTC and the offset becomes Z.
    EXPECT_EQ("2003-06-30T10:00:00Z", data::IsoTime(t, true));
    ::setenv("TZ", "XYZ+3:30", 1);
    ::tzset();
    // XYZ+3:30 is three and a half hours west: 10:00 minus 3:30 is 06:30, with offset -03:30.
    EXPECT_EQ("2003-06-30T06:30:00-03:30", data::IsoTime(t, false));
    test::PinTimeZone();
    // One second before the epoch still formats, in the pinned UTC zone.
    EXPECT_EQ("1969-12-31T23:59:59+00:00", data::IsoTime(-1, false));
    // A time past what a four-digit year can hold gives an empty string rather than a wrong date.
    EXPECT_EQ("", data::IsoTime(INT64_MAX / 2, true));  // beyond year 9999
}

TEST(DataText, Base64) {
    EXPECT_EQ("", data::Base64(""));
    EXPECT_EQ("YQ==", data::Base64("a"));
    EXPECT_EQ("YWI=", data::Base64("ab"));
    // Bytes are encoded as they are, valid UTF-8 or not; '=' pads the last group of three bytes,
    // two of them for one byte left over, one for two.
    EXPECT_EQ("YmFk/25hbWU=", data::Base64("bad\xFFname"));
}

// Names must match exactly; a file name is judged by its extension regardless of case, and only
// the last path component counts, so a folder named dir.csv gives no format.
TEST(DataFormat, NamesAndFileNames) {
    EXPECT_EQ(DataFormat::Report, DataFormatNamed("report"));
    EXPECT_EQ(std::nullopt, DataFormatNamed("rtf"));
    EXPECT_EQ(DataFormat::Csv, DataFormatForFileName("/tmp/List.CSV"));
    EXPECT_EQ(DataFormat::Ndjson, DataFormatForFileName("a.jsonl"));
    EXPECT_EQ(std::nullopt, DataFormatForFileName("list.html"));
    EXPECT_EQ(std::nullopt, DataFormatForFileName("dir.csv/list"));
}

}  // namespace
}  // namespace tabulo
