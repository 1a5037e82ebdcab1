/*
 * Runs tabulo-cli in process on a two-file folder and checks which output format each run writes:
 * plain text, RTF, HTML, the delimited list, CSV, JSON, NDJSON or the report. The format can come
 * from --output-format or from the extension of the -o file, and the tests show that the option
 * wins over the name. They also show that HTML and delimited lists keep their own format whatever
 * the extension is. The fixture collects standard output and standard error in memory and resets
 * them on each Run, so each check sees one run alone.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cli/Cli.h"
#include "document/Document.h"
#include "support/TempTree.h"

namespace tabulo {
namespace {

class CliOutputFormat : public ::testing::Test {
  protected:
    void SetUp() override {
        // Pinning the time zone keeps the dates in the listed lines the same on every machine.
        test::PinTimeZone();
        tree_.File("list/a.txt", 1200);
        tree_.File("list/b.mp3", 5000000);
        tree_.Folder("out");
    }

    // Runs tabulo-cli on the "list" folder; returns the exit status.
    int Run(std::vector<std::string> args) {
        // The listed folder is always the last argument.
        args.push_back(tree_.Path("list"));
        // Clears both buffers so that a failing run's message or a previous run's text cannot leak
        // into the next check.
        out_.text.clear();
        err_.str("");
        CliIo io{out_, err_};
        io.locale = &locale_;
        return RunCli(args, io);
    }

    std::string Out(const std::string& name) const { return tree_.Path("out/" + name); }

    test::TempTree tree_;
    Locale locale_;
    StringSink out_;
    std::ostringstream err_;
};

// Splits on line breaks and drops one trailing empty entry. For example, "a\nb\n" gives {"a",
// "b"}, so a final newline does not count as a line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::string_view line : SplitLines(text))
        lines.emplace_back(line);
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

TEST_F(CliOutputFormat, RtfFileHoldsTheTextListWithBoldHeaders) {
    // The plain text run gives the reference lines that the RTF file must hold.
    ASSERT_EQ(0, Run({}));
    const std::vector<std::string> textLines = Lines(out_.text);

    // The upper-case .RTF extension still selects RTF, and nothing goes to standard output.
    ASSERT_EQ(0, Run({"-o", Out("list.RTF")})) << err_.str();
    EXPECT_EQ("", out_.text);
    Document read;
    read.LoadRtf(test::ReadFile(Out("list.RTF")));
    std::vector<std::string> rtfLines;
    std::vector<std::string> boldLines;
    for (const Paragraph& p : read.Paragraphs()) {
        rtfLines.push_back(p.Text());
        // A paragraph's style is taken from its first run, which is read only for non-empty
        // paragraphs.
        if (!p.Text().empty() && read.TextStyles()[static_cast<std::size_t>(p.runs[0].style)].bold) {
            boldLines.push_back(p.Text());
        }
    }
    // The joined text gets a trailing "\n" so that Lines treats it like the text output, which
    // ends in a newline.
    EXPECT_EQ(textLines, Lines(read.PlainText("\n") + "\n"));
    ASSERT_FALSE(boldLines.empty());
    // The first bold paragraph is the header naming the listed folder.
    EXPECT_NE(std::string::npos, boldLines[0].find(tree_.Path("list")));
    // Paragraph 1, after the header, is set in Courier New, which keeps columns aligned.
    EXPECT_EQ("Courier New", read.TextStyles()[static_cast<std::size_t>(read.Paragraphs()[1].runs[0].style)].fontName);
}

TEST_F(CliOutputFormat, FormatFollowsTheOptionThenTheName) {
    struct Row {
        const char* name;
        std::vector<std::string> args;
        std::string file;  // empty: standard output
        bool rtf;
    };
    const Row rows[] = {
        {"rtf to standard output", {"--output-format", "rtf"}, "", true},
        {"text into a .rtf file", {"--output-format=text", "-o", Out("a.rtf")}, "a.rtf", false},
        {"rtf into a .txt file", {"--output-format", "rtf", "-o", Out("b.txt")}, "b.txt", true},
        {"an HTML list stays a page", {"--format", "html", "-o", Out("page.html")}, "page.html", false},
        {"an HTML list in a .rtf file", {"--format", "html", "-o", Out("page.rtf")}, "page.rtf", false},
        {"a delimited list in a .rtf file", {"--format", "sdv", "-o", Out("list.rtf")}, "list.rtf", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(0, Run(row.args)) << err_.str();
        const std::string written = row.file.empty() ? out_.text : test::ReadFile(Out(row.file));
        // rfind with position 0 only matches at the start, so this is a starts-with test for the
        // RTF signature.
        EXPECT_EQ(row.rtf, written.rfind("{\\rtf1", 0) == 0) << written.substr(0, 40);
    }
    // Beyond "not RTF", the HTML file must begin with the page's opening tag.
    ASSERT_EQ(0, Run({"--format", "html", "-o", Out("page.html")}));
    EXPECT_EQ("<html>\n", test::ReadFile(Out("page.html")).substr(0, 7));
}

TEST_F(CliOutputFormat, DataFormatsByOptionOrFileName) {
    struct Row {
        const char* name;
        std::vector<std::string> args;
        std::string file;   // empty: standard output
        std::string start;  // what the list begins with
    };
    const Row rows[] = {
        {"csv", {"--output-format", "csv"}, "", "path,name,size,modified\na.txt,a.txt,1200,"},
        {"a .csv file", {"-o", Out("list.CSV")}, "list.CSV", "path,name,size,modified\n"},
        {"another separator", {"--separator", "semicolon", "-o", Out("semi.csv")}, "semi.csv", "path;name;size;"},
        {"json", {"--output-format", "json"}, "", "{\"tabulo_json\":1,\"generator\":\"tabulo-cli "},
        {"a .json file", {"-o", Out("list.json")}, "list.json", "{\"tabulo_json\":1,"},
        {"ndjson", {"-o", Out("list.ndjson")}, "list.ndjson", "{\"tabulo_json\":1,\"record\":\"list\","},
        {"report", {"--output-format", "report"}, "", "<!DOCTYPE html>\n"},
        {"a delimited list keeps its own format in a .csv file",
         {"--format", "sdv", "-o", Out("sdv.csv")},
         "sdv.csv",
         "\"a.txt\";\"1200\";"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(0, Run(row.args)) << err_.str();
        const std::string written = row.file.empty() ? out_.text : test::ReadFile(Out(row.file));
        EXPECT_EQ(row.start, written.substr(0, row.start.size()));
    }
}

// Every usage error ends with status 2, and its message is found anywhere in stderr.
TEST_F(CliOutputFormat, UsageErrors) {
    struct Row {
        std::vector<std::string> args;
        std::string message;
    };
    const Row rows[] = {
        {{"--output-format", "pdf"},
         "bad value 'pdf' for --output-format: expected text, rtf, csv, json, ndjson or report"},
        {{"--output-format", "json", "--bom"}, "--bom is for CSV output only"},
        {{"--bom"}, "--bom is for CSV output only"},
        {{"--output-format", "csv", "--separator", "::"}, "the CSV separator must be one character"},
        {{"--output-format", "csv", "--separator", "\""}, "the CSV separator must be one character"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        EXPECT_EQ(2, Run(row.args));
        EXPECT_NE(std::string::npos, err_.str().find(row.message)) << err_.str();
    }
}

}  // namespace
}  // namespace tabulo
