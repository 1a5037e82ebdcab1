/*
 * Runs the command-line tool in process on a small two-entry catalog written to a temporary tree,
 * and checks the exit status, standard output and standard error. The cases cover the four
 * spellings of the import option, listing options applied to the imported entries, and the live
 * status line on a terminal error stream. They also cover each failure and usage error with its
 * status and message, and an interrupt flag already raised before the run. RunTool wraps the
 * shared in-process runner, so each case only builds its argument list.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <sstream>

#include "cli/Cli.h"
#include "support/CliRunner.h"
#include "support/TempTree.h"

namespace tabulo {
namespace {

using test::CliRun;

// A flag that is already true lets a test take the interrupt path without sending a signal.
CliRun RunTool(const std::vector<std::string>& args, const std::atomic<bool>* interrupted = nullptr) {
    return test::RunCliInProcess(args, interrupted);
}

class CatalogCliTest : public ::testing::Test {
  protected:
    // One start-dir header and two entries in the same folder, one with a comment after '>>' and a
    // time, both ending in CR LF.
    CatalogCliTest() {
        tree.Text("disk1.idx",
                  "<Startdir C:\\Docs\r\n"
                  "C:\\Docs\\a.txt/120/01.02.2006 10:00>>first file\r\n"
                  "C:\\Docs\\b.doc/3000/02.02.2006\r\n");
        catalog = tree.Path("disk1.idx");
    }
    test::TempTree tree;
    std::string catalog;
};

TEST_F(CatalogCliTest, ImportOptionFormsListTheCatalogWithTheIncludePattern) {
    // Sizes use the default locale's '.' group separator, so 3000 shows as 3.000 and the total 120
    // + 3000 as 3.120; the entry without a time leaves that column blank.
    const std::string expected =
        "\nDirectory of C:\\Docs\n\n"
        "a.txt                            120 01.02.2006 10:00 \n"
        "b.doc                          3.000    02.02.2006 \n"
        "\n 2 file(s) found\n Total file size 3.120 bytes\n";
    const std::vector<std::vector<std::string>> forms = {
        {"-i" + catalog},
        {"-i", catalog},
        {"--import-catalog", catalog},
        {"--import-catalog=" + catalog},
    };
    // All four spellings must give identical output; the trace names the one that failed.
    for (const auto& args : forms) {
        SCOPED_TRACE(args[0]);
        const CliRun run = RunTool(args);
        EXPECT_EQ(0, run.status);
        EXPECT_EQ("", run.err);
        EXPECT_EQ(expected, run.out);
    }
}

// On a terminal the live status line is cleared when the import ends, as after a folder run, and
// the closing status stands on a line of its own.
TEST_F(CatalogCliTest, TheStatusLineIsClearedAfterTheImport) {
    test::IsolateSettings();
    StringSink out;
    std::ostringstream err;
    const Locale locale;
    CliIo io{out, err};
    io.locale = &locale;
    // Marking the error stream as a terminal turns on the live status line, which each update
    // rewrites after a carriage return and an erase-to-end-of-line escape.
    io.errIsTerminal = true;
    EXPECT_EQ(0, RunCli({"-i" + catalog}, io));
    const std::string shown = err.str();
    // find() == 0 pins the first update to the very start of the stream, and the text from the
    // last carriage return must be the final count ending in a newline.
    EXPECT_EQ(0u, shown.find("\r\x1b[KScanning disk1.idx")) << shown;
    EXPECT_EQ("\r\x1b[K2 files found\n", shown.substr(shown.rfind('\r')));
}

TEST_F(CatalogCliTest, SettingsApplyToTheCatalog) {
    // The first case strips every column but the name and upper-cases it; the second lists only
    // a.txt through the filter, joined to its comment by the pattern's '|'; the third prints only
    // the folder path between blank lines.
    const struct {
        std::vector<std::string> options;
        std::string out;
    } cases[] = {
        {{"--no-size", "--no-date", "--no-header", "--no-summary", "--uppercase"},
         "A.TXT                         \nB.DOC                         \n"},
        {{"--pattern", "%NAME|%COMM", "--set", "FixedColumns=off", "--no-header", "--no-summary", "--filter", "*.txt"},
         "a.txt|first file\n"},
        {{"--folders-only"}, "\nC:\\Docs\n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options[0]);
        // The catalog argument goes last, so every listing option precedes -i on the command line.
        std::vector<std::string> args = c.options;
        args.push_back("-i" + catalog);
        const CliRun run = RunTool(args);
        EXPECT_EQ(0, run.status);
        EXPECT_EQ(c.out, run.out);
    }
}

TEST_F(CatalogCliTest, FailuresAndUsageErrors) {
    // old.idx has a size with a group comma and a unit, which is refused as the old format;
    // bad.idx has a letter in its size, which fails with the line number instead.
    tree.Text("old.idx", "C:\\D\\a.txt/1,024 KB/01.02.2006\r\n");
    tree.Text("bad.idx", "C:\\D\\a.txt/12a/01.02.2006\r\n");
    const struct {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string out, err;
    } cases[] = {
        {"old catalog format",
         {"-i" + tree.Path("old.idx")},
         1,
         "\nUnable to import catalog (old catalog format)\n",
         "tabulo-cli: Unable to import catalog. You can only import catalog files created with Vaultix 4.0 or "
         "later.\n"},
        {"size that is no number",
         {"-i" + tree.Path("bad.idx")},
         1,
         "",
         "tabulo-cli: line 1 of '" + tree.Path("bad.idx") + "': '12a' is not a valid size\n"},
        {"missing catalog",
         {"-i" + tree.Path("none.idx")},
         1,
         "",
         "tabulo-cli: cannot read catalog '" + tree.Path("none.idx") + "': No such file or directory\n"},
        {"catalog and folder",
         {"-i" + catalog, tree.Root()},
         2,
         "",
         "tabulo-cli: a catalog is listed instead of a folder, not with one\n"
         "Try 'tabulo-cli --help' for more information.\n"},
        {"-i without a path",
         {"-i"},
         2,
         "",
         "tabulo-cli: option '--import-catalog' needs FILE\nTry 'tabulo-cli --help' for more information.\n"},
        {"capital -I is no catalog option",
         {"-I" + catalog},
         2,
         "",
         "tabulo-cli: unknown option '-I'\nTry 'tabulo-cli --help' for more information.\n"},
    };
    // Usage errors exit with 2 and add the --help hint; catalog failures exit with 1, and only the
    // old-format refusal also prints a notice to standard output.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = RunTool(c.args);
        EXPECT_EQ(c.status, run.status);
        EXPECT_EQ(c.out, run.out);
        EXPECT_EQ(c.err, run.err);
    }
}

TEST_F(CatalogCliTest, CtrlCStopsTheImport) {
    // The flag is set before the run starts, so nothing is listed; 130 is the status the tool
    // returns when interrupted.
    const std::atomic<bool> interrupted{true};
    const CliRun run = RunTool({"-i" + catalog}, &interrupted);
    EXPECT_EQ(130, run.status);
    EXPECT_EQ("", run.out);
}

}  // namespace
}  // namespace tabulo
