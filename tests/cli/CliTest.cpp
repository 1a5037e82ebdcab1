/*
 * Drives tabulo-cli in process through RunCliInProcess and checks its exact stdout, stderr and
 * exit status: list layout, line ends, the -o output file, usage errors, help text, interrupts,
 * odd file names, and names that look like tokens in the normal, html and sdv formats and in
 * catalogs. One test draws a long status line with TerminalStatus for a 40-column terminal and
 * measures the cut. The last test runs the built binary through popen to check the wiring of main.
 * Each test builds its own TempTree, so no two runs share files.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Fixtures.h"
#include "cli/Cli.h"
#include "cli/TerminalStatus.h"
#include "engine/RunState.h"
#include "support/CliRunner.h"
#include "support/TempTree.h"
#include "support/Wcswidth.h"

namespace tabulo {
namespace {

using test::CliRun;

// Lets tests pass only an argument list; a non-null flag goes through to the run, so a test can
// make it see an interrupt.
CliRun RunTool(const std::vector<std::string>& args, const std::atomic<bool>* interrupted = nullptr) {
    return test::RunCliInProcess(args, interrupted);
}

TEST(Cli, ListsAFolderWithLineEnds) {
    test::TempTree tree;
    // The files are added with b.txt first, yet the expected output lists a.txt first.
    tree.File("b.txt", 2000, test::UtcTime(2021, 5, 6));
    tree.File("a.txt", 1, test::UtcTime(2020, 1, 2));
    const CliRun run = RunTool({"--pattern", "%NAME %SIZE %DATE", "--set", "FixedColumns=off", tree.Root()});
    EXPECT_EQ(0, run.status) << run.err;
    // The expected block is the "Directory of" header, a blank line, one row per file, then the
    // summary. Sizes use '.' between thousands (2000 gives "2.000", the total 2001 gives "2.001")
    // and dates read day.month.year. With FixedColumns=off each field is followed by one space, so
    // every row ends in a space.
    EXPECT_EQ(
        "\nDirectory of " + tree.Root() +
            "\n\na.txt 1 02.01.2020 \nb.txt 2.000 06.05.2021 \n\n 2 file(s) found\n Total file size 2.001 bytes\n",
        run.out);
    EXPECT_EQ("", run.err);

    // Without FixedColumns=off the name column is 30 characters wide, so "a.txt" gets 25 spaces;
    // --crlf ends each row with "\r\n".
    const CliRun crlf = RunTool({"--crlf", "--no-header", "--no-summary", "--pattern=%NAME", tree.Root()});
    EXPECT_EQ("a.txt" + std::string(25, ' ') + "\r\nb.txt" + std::string(25, ' ') + "\r\n", crlf.out);
}

TEST(Cli, SimpleModePatternFollowsTheIncludeSettings) {
    test::TempTree tree;
    tree.File("a.txt", 5, test::UtcTime(2020, 1, 2, 3, 4, 5));
    // No --pattern is given, so the columns come from the include options: --time and --attributes
    // add columns and --no-size drops the size.
    const CliRun run =
        RunTool({"--no-header", "--no-summary", "--time", "--no-size", "--attributes", "--thousands-separator", ",",
                 "--time-format", "H:mm", "--short-time-format", "H:mm", tree.Root()});
    // %NAME %DATE %TIME %ATTR: the date column is filled to 10 + 4 + 6 characters.
    EXPECT_EQ("a.txt" + std::string(25, ' ') + " " + std::string(5, ' ') + "02.01.2020 3:04  \n", run.out);
}

TEST(Cli, WritesTheOutputFileOnlyWhenComplete) {
    test::TempTree tree;
    tree.File("data/a.txt", 1);
    tree.Text("out/list.txt", "old list");
    const std::string out = tree.Path("out/list.txt");
    // With -o the list goes to the file, not to stdout, and it replaces the "old list" text that
    // was there.
    const CliRun run = RunTool({"--no-header", "--no-summary", "--pattern", "%NAME", "-o", out, tree.Path("data")});
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_EQ("", run.out);
    EXPECT_EQ("a.txt" + std::string(25, ' ') + "\n", test::ReadFile(out));
    // No temporary file is left beside the list.
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(tree.Path("out")), {}));

    // The folder "missing" does not exist, so the file cannot be made; the run ends with status 1
    // and names the path.
    const CliRun failed = RunTool({"-o", tree.Path("missing/list.txt"), tree.Path("data")});
    EXPECT_EQ(1, failed.status);
    EXPECT_NE(std::string::npos, failed.err.find("cannot write '" + tree.Path("missing/list.txt") + "'"));
}

TEST(Cli, UsageErrors) {
    struct Row {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    // Status 2 marks bad arguments, options or setting values, and status 1 marks a folder that
    // cannot be listed.
    const Row rows[] = {
        {{}, 2, "tabulo-cli: no folder given\n"},
        {{"a", "b"}, 2, "tabulo-cli: only one folder can be listed\n"},
        {{"--colour", "x"}, 2, "tabulo-cli: unknown option '--colour'\n"},
        {{"--levels"}, 2, "tabulo-cli: option '--levels' needs N\n"},
        {{"--set", "MaxLength=300", "."},
         2,
         "tabulo-cli: bad value '300' for MaxLength: expected a whole number from 8 to 255\n"},
        {{"--format", "pdf", "."}, 2, "tabulo-cli: bad value 'pdf' for --format: expected normal, html or sdv\n"},
        {{"/nonexistent/folder"}, 1, "tabulo-cli: cannot list '/nonexistent/folder': No such file or directory\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        const CliRun run = RunTool(row.args);
        EXPECT_EQ(row.status, run.status);
        // A find result of 0 means the message begins stderr; text after it is allowed.
        EXPECT_EQ(0u, run.err.find(row.message)) << run.err;
        EXPECT_EQ("", run.out);
    }
}

TEST(Cli, HelpListsEveryOptionAndSetting) {
    const CliRun run = RunTool({"--help"});
    EXPECT_EQ(0, run.status);
    // Each string only has to appear somewhere in the help; order and layout are not checked.
    for (const char* text :
         {"--recurse", "--levels N", "--all-levels", "--sort KEY", "--format FORMAT", "--tree", "--dos",
          "--locale NAME", "--date-format FMT", "--crlf", "-o, --output FILE", "MaxLength", "default '30'",
          "TotalSummary", "ExcludedFolders", "Exit status", "; 3 when the list", "--follow-links", "FILE.partial"}) {
        EXPECT_NE(std::string::npos, run.out.find(text)) << text;
    }
}

TEST(Cli, InterruptStillEndsTheList) {
    test::TempTree tree;
    tree.File("a/1.txt");
    tree.File("b/2.txt");
    // The flag is already set before the run starts. The run must still write the total summary,
    // list no file from the subfolders and end with status 130.
    const std::atomic<bool> interrupted{true};
    const CliRun run = RunTool({"--recurse", "--total-summary", tree.Root()}, &interrupted);
    EXPECT_EQ(130, run.status);
    EXPECT_NE(std::string::npos, run.out.find(" Total summary:"));
    EXPECT_EQ(std::string::npos, run.out.find("1.txt"));
}

TEST(Cli, AwkwardNamesListWithoutHarm) {
    test::TempTree tree;
    // These names look like an option, a pattern token or printf conversions, or hold a space, a
    // newline or an odd byte.
    const std::vector<std::string> names = {"-rf",
                                            "100%SIZE",
                                            "with space",
                                            "new\nline",
                                            "bad\xFF"
                                            "byte",
                                            "%s%n"};
    for (const std::string& name : names)
        tree.File("-folder/" + name, 1);
    // "--" ends the options, so everything after it is taken as the folder; "--sort none" is also
    // given.
    const CliRun run = RunTool({"--no-header", "--no-summary", "--set", "FixedColumns=off", "--pattern", "[%NAME]",
                                "--sort", "none", "--", tree.Path("-folder")});
    EXPECT_EQ(0, run.status) << run.err;
    // The newline in "new\nline" comes out as '?', which keeps the entry on one line. Every other
    // name appears byte for byte, with no token or % expansion.
    for (const char* line : {"[-rf]\n", "[100%SIZE]\n", "[with space]\n", "[new?line]\n",
                             "[bad\xFF"
                             "byte]\n",
                             "[%s%n]\n"}) {
        EXPECT_NE(std::string::npos, run.out.find(line)) << line;
    }
}

TEST(TerminalStatus, LongPathsAreCutToTheTerminalsColumns) {
    const std::string wide = "/\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";  // a folder of three ideographs
    std::string path = "Scanning /home";
    for (int i = 0; i < 10; ++i)
        path += wide;
    std::ostringstream err;
    // The status is written to err for a terminal 40 columns wide.
    TerminalStatus status(err, true, nullptr, 40);
    status.SetStatusPanel(1, path);
    RunState state;
    state.FileCount = 7;
    status.ProcessMessages(state);
    // Only the text after the last erase-to-end-of-line sequence is the final status line that was
    // drawn.
    const std::string line = err.str().substr(err.str().rfind("\x1b[K") + 3);
    // The path is cut from its front, which is marked with "...", while the 11-character count "
    // (7 files)" is kept whole.
    EXPECT_EQ("...", line.substr(0, 3));
    EXPECT_EQ("  (7 files)", line.substr(line.size() - 11));
    // One column is left for the cursor; a wide character that does not fit may leave one more.
    EXPECT_LE(test::Wcswidth(line), 39);
    EXPECT_GE(test::Wcswidth(line), 38);
}

// A value is never searched for tokens: names holding one list as they are, in every format,
// archive members and catalog entries too.
TEST(Cli, NamesHoldingTokensAreListedAsTheyAre) {
    test::TempTree tree;
    tree.Text("d/100%Dateien.zip", test::MakeArchive("zip", {{"50%SIZE%DATE.txt", "x"}}));
    tree.Text("d.idx", "C:\\Docs\\100%NAME%SIZE.txt/7/1.2.2006>>about %COMM\r\n");
    // ZipContent=on lists archive members under their zip with "|--> ". The catalog row's own
    // --pattern comes later in the arguments and its expected line uses that pattern.
    const std::vector<std::string> common = {"--no-header",   "--no-summary", "--set",
                                             "ZipContent=on", "--pattern",    "%NAME %SIZE"};
    struct Row {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> lines;
    };
    // The html format escapes '>' as "&gt;". The sdv format quotes each field and follows it with
    // ';'.
    const Row rows[] = {
        {"normal", {"--set", "FixedColumns=off", tree.Path("d")}, {"100%Dateien.zip ", "|--> 50%SIZE%DATE.txt 1\n"}},
        {"html",
         {"--format", "html", tree.Path("d")},
         {"<td>100%Dateien.zip</td>", "<td>|--&gt; 50%SIZE%DATE.txt</td>"}},
        {"sdv", {"--format", "sdv", tree.Path("d")}, {"\"100%Dateien.zip\";", "\"|--> 50%SIZE%DATE.txt\";\"1\""}},
        {"catalog",
         {"--pattern", "%NAME|%COMM", "--set", "FixedColumns=off", "-i" + tree.Path("d.idx")},
         {"100%NAME%SIZE.txt|about %COMM\n"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> args = common;
        args.insert(args.end(), row.args.begin(), row.args.end());
        const CliRun run = RunTool(args);
        EXPECT_EQ(0, run.status) << run.err;
        for (const std::string& line : row.lines)
            EXPECT_NE(std::string::npos, run.out.find(line)) << line << " in\n" << run.out;
    }
}

// A few runs of the real program check the wiring of main.
TEST(CliProgram, RealBinary) {
    test::IsolateSettings();
    test::TempTree tree;
    tree.File("x.txt", 3);
    // The folder is single-quoted for the shell. 2>&1 sends stderr into the pipe too, so any
    // message would spoil the expected output.
    const std::string command =
        std::string(TABULO_CLI_PATH) + " --no-header --no-summary --pattern %NAME '" + tree.Root() + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(nullptr, pipe);
    char buffer[256];
    std::string output;
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    const int status = ::pclose(pipe);
    // pclose returns a wait status; WEXITSTATUS takes the exit code out of it.
    EXPECT_EQ(0, WEXITSTATUS(status));
    EXPECT_EQ("x.txt" + std::string(25, ' ') + "\n", output);

    // std::system also returns a wait status. An unknown option must give the usage status 2;
    // stderr is thrown away.
    EXPECT_EQ(2, WEXITSTATUS(std::system((std::string(TABULO_CLI_PATH) + " --bogus 2>/dev/null").c_str())));
}

}  // namespace
}  // namespace tabulo
