/*
 * Unit tests for the pieces that read a catalog. One splits a single line into path, size, date
 * and description. Another turns the size text into a 64-bit count, or nothing if it is not a
 * valid number. A further pair splits a backslash path into its folder and name. CatalogFile hands
 * out lines one at a time through NextLine; it handles CR, LF and CR LF line ends and a UTF-8 byte
 * order mark, converts lines that are not valid UTF-8 from Windows-1252, and refuses anything that
 * is not a regular file.
 */
#include "catalog/CatalogFields.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "catalog/CatalogFile.h"
#include "platform/TabuloError.h"
#include "support/ChildProcess.h"
#include "support/TempTree.h"

namespace tabulo {
namespace {

struct FieldsCase {
    const char* name;
    std::string_view line;
    CatalogFields expected;
};

// The path runs to the first '/', the size to the next '/', and the date to the first '>' after
// that; one further leading '>' is dropped from the description, and nothing is trimmed.
TEST(ExtractFields, SplitsPathSizeDateAndDescription) {
    const FieldsCase cases[] = {
        {"all four parts, one of two leading '>' dropped",
         "C:\\Docs\\a.txt/120/01.02.2006 10:00>>first file",
         {"C:\\Docs\\a.txt", "120", "01.02.2006 10:00", "first file"}},
        {"one '>' only separates", "C:\\a/1/d>note", {"C:\\a", "1", "d", "note"}},
        {"no '>' after the size: no description", "C:\\a/1/d", {"C:\\a", "1", "d", ""}},
        {"one '/': no date", "C:\\a/1", {"C:\\a", "1", "", ""}},
        {"no '/': a path alone", "C:\\a", {"C:\\a", "", "", ""}},
        {"empty line", "", {"", "", "", ""}},
        {"'>' and '/' before the size belong to the path", "C:\\x>y/5/d", {"C:\\x>y", "5", "d", ""}},
        {"'/' and '>' in the description stay", "p/1/d>a/b>c", {"p", "1", "d", "a/b>c"}},
        {"blanks are not trimmed", " p / 1 / d > c", {" p ", " 1 ", " d ", " c"}},
        {"empty description after '>>'", "p/1/d>>", {"p", "1", "d", ""}},
    };
    for (const FieldsCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CatalogFields f = ExtractFields(c.line);
        EXPECT_EQ(c.expected.path, f.path);
        EXPECT_EQ(c.expected.size, f.size);
        EXPECT_EQ(c.expected.date, f.date);
        EXPECT_EQ(c.expected.description, f.description);
    }
}

// Only digits with at most one leading '+' are accepted. A lone sign, '-', blanks, group
// separators and anything above INT64_MAX give nullopt, and 3221225472 shows that values above 32
// bits are kept.
TEST(ParseCatalogSize, ReadsWholeNumbersIn64Bits) {
    const struct {
        std::string_view text;
        std::optional<std::int64_t> expected;
    } cases[] = {
        {"0", 0},
        {"120", 120},
        {"2147483647", 2147483647},
        {"3221225472", 3221225472},
        {"9223372036854775807", INT64_MAX},
        {"-5", std::nullopt},
        {"+5", 5},
        {"", std::nullopt},
        {"12a", std::nullopt},
        {" 12", std::nullopt},
        {"12 ", std::nullopt},
        {"1,024", std::nullopt},
        {"+-5", std::nullopt},
        {"-", std::nullopt},
        {"9223372036854775808", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(c.expected, ParseCatalogSize(c.text));
    }
}

// The folder keeps its trailing backslash only for a root such as "C:\" or "\". A UNC path keeps
// "\\srv\share" as its folder, and a path ending in a backslash has an empty name.
TEST(CatalogPath, FolderAndName) {
    const struct {
        std::string_view path, folder, name;
    } cases[] = {
        {"C:\\Docs\\a.txt", "C:\\Docs", "a.txt"},
        {"C:\\a.txt", "C:\\", "a.txt"},
        {"\\a.txt", "\\", "a.txt"},
        {"\\\\srv\\share\\a.txt", "\\\\srv\\share", "a.txt"},
        {"a.txt", "", "a.txt"},
        {"C:\\Docs\\", "C:\\Docs", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path));
        EXPECT_EQ(c.folder, CatalogFolderOf(c.path));
        EXPECT_EQ(c.name, CatalogNameOf(c.path));
    }
}

// Drains the reader by calling NextLine until it returns false; the rvalue overload lets a test
// pass a temporary straight from FromText.
std::vector<std::string> LinesOf(CatalogFile& file) {
    std::vector<std::string> lines;
    for (std::string_view line; file.NextLine(line);)
        lines.emplace_back(line);
    return lines;
}

std::vector<std::string> LinesOf(CatalogFile&& file) {
    return LinesOf(file);
}

// The last two cases show that conversion works per line: one byte that is not valid UTF-8 makes
// the whole line convert as Windows-1252, including bytes that would have been valid UTF-8 on
// their own.
TEST(CatalogFile, SplitsLinesAtCrLfOrBoth) {
    using Lines = std::vector<std::string>;
    const struct {
        const char* name;
        std::string text;
        Lines expected;
    } cases[] = {
        {"empty file", "", {}},
        {"CR LF, CR and LF each end a line", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a final line end starts no line", "a\r\n", {"a"}},
        {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
        {"empty lines are kept", "a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"byte order mark dropped", "\xEF\xBB\xBF<Startdir C:\\\r\nx", {"<Startdir C:\\", "x"}},
        {"valid UTF-8 kept", "caf\xC3\xA9", {"caf\xC3\xA9"}},
        {"other lines read as Windows-1252", "caf\xE9\r\n\x80 \x99", {"caf\xC3\xA9", "\xE2\x82\xAC \xE2\x84\xA2"}},
        {"a line with one bad byte is read whole as Windows-1252", "\xC3\xA9\xE9", {"\xC3\x83\xC2\xA9\xC3\xA9"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, LinesOf(CatalogFile::FromText(c.text)));
    }
}

TEST(CatalogFile, LinesSurviveAMove) {
    // Only the moved-to object is read, and it must still yield both lines, the second one
    // converted.
    CatalogFile file = CatalogFile::FromText("ab\r\ncd\xE9");  // short enough to sit inside the string
    CatalogFile moved = std::move(file);
    EXPECT_EQ((std::vector<std::string>{"ab", "cd\xC3\xA9"}), LinesOf(moved));
}

// Only a regular file is read: a FIFO would block and a device never end (-i /dev/zero). The
// child process fails the test after 10 s instead of hanging it.
TEST(CatalogFile, ReadErrorsNameTheFileAndTheReason) {
    test::TempTree tree;
    tree.Folder("folder.idx");
    ASSERT_EQ(0, ::mkfifo(tree.Path("fifo.idx").c_str(), 0644));
    ASSERT_EQ(0, ::mknod(tree.Path("zero.idx").c_str(), S_IFCHR | 0666, ::makedev(1, 5))) << "tests run as root";
    // RunInChild runs the loop in a separate process with a 10 second limit; its collected
    // messages are shown if the child does not finish cleanly.
    const test::ChildResult child = test::RunInChild(
        [&] {
            std::string messages;
            // The empty name is passed as is rather than joined to the tree path, so its message
            // shows an empty quoted path.
            for (const std::string name : {"missing.idx", "folder.idx", "fifo.idx", "zero.idx", ""}) {
                try {
                    CatalogFile file(name.empty() ? name : tree.Path(name));
                    std::string_view line;
                    // NextLine is called inside the try as well, so an error raised by either the
                    // constructor or the first read is caught and recorded.
                    file.NextLine(line);
                    messages += "no error\n";
                } catch (const TabuloError& e) {
                    messages += std::string(e.what()) + "\n";
                }
            }
            return messages;
        },
        false, 10);
    EXPECT_TRUE(child.ok) << child.output;
    EXPECT_EQ("cannot read catalog '" + tree.Path("missing.idx") + "': No such file or directory\n" +
                  "cannot read catalog '" + tree.Path("folder.idx") + "': Is a directory\n" + "cannot read catalog '" +
                  tree.Path("fifo.idx") + "': not a regular file\n" + "cannot read catalog '" + tree.Path("zero.idx") +
                  "': not a regular file\n" + "cannot read catalog '': No such file or directory\n",
              child.output);
}

}  // namespace
}  // namespace tabulo
