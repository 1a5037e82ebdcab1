/*
 * Tests getting a run ready and running it. CheckStartFolder normalises a folder path and reports
 * what is wrong with it. PrepareListing and PrepareCatalogImport copy the program windows'
 * settings into a RunRequest at that moment. ExecuteRun fills a Document, reports to an observer
 * and returns a RunOutcome. The fixture uses ProgramWindows without a store, so every test starts
 * from factory settings, with two dated files under list/.
 */
#include "app/RunRequest.h"

#include <gtest/gtest.h>

#include "app/CommandLineChoices.h"
#include "catalog/CatalogImport.h"
#include "document/Document.h"
#include "support/Fakes.h"
#include "support/TempTree.h"

namespace tabulo {
namespace {

using Lines = std::vector<std::string>;

class RunRequestTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The zone is pinned before the files are stamped, so their UTC times do not depend on the
        // machine's zone.
        test::PinTimeZone();
        program.StartUp();
        // A 1200-byte file in list/ and a 5-byte one in list/sub/, the folder that ".." climbs out
        // of below.
        tree.File("list/a.txt", 1200, test::UtcTime(2021, 3, 4));
        tree.File("list/sub/b.txt", 5, test::UtcTime(2020, 1, 2));
    }

    test::TempTree tree;
    ProgramWindows program{nullptr};
    const Locale locale;
};

TEST_F(RunRequestTest, TheStartFolderIsCheckedAndMadeAbsolute) {
    tree.Text("file.txt", "x");
    struct Row {
        const char* name;
        std::string path;
        std::string expected;
        std::string problem;
    };
    // The expected path is returned even when there is a problem; problem is empty only for a
    // usable folder.
    const Row rows[] = {
        {"a folder", tree.Path("list"), tree.Path("list"), ""},
        {"final slashes and dots", tree.Path("list/sub/..//./"), tree.Path("list"), ""},
        {"the root keeps its slash", "/", "/", ""},
        {"missing", tree.Path("none"), tree.Path("none"), "No such file or directory"},
        {"a file", tree.Path("file.txt"), tree.Path("file.txt"), "Not a folder"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const StartFolder folder = CheckStartFolder(row.path);
        EXPECT_EQ(row.expected, folder.path);
        EXPECT_EQ(row.problem, folder.problem);
    }
}

TEST_F(RunRequestTest, AListingTakesTheWindowsAsTheyStandWhenItStarts) {
    // Time is ticked before the listing is prepared. The pattern gains %TIME after %DATE and is
    // written back to the mode window too.
    program.mode.SetInclTime(true);
    const RunRequest request = PrepareListing(program, tree.Path("list"), locale);
    EXPECT_EQ("%NAME %SIZE %DATE %TIME", request.settings.ActivePattern);  // made by the OK button
    EXPECT_EQ("%NAME %SIZE %DATE %TIME", program.mode.PatternText());
    EXPECT_FALSE(request.catalogPath);

    // Later changes of the windows do not reach a run that has started.
    program.main.Set(&ListSettings::Levels, 9);
    program.mode.SetInclSize(false);
    EXPECT_EQ(2, request.settings.Levels);
    EXPECT_TRUE(request.settings.IncludeSize);
}

TEST_F(RunRequestTest, ACatalogFromTheCommandLineTakesTheIncludeBoxesEvenInAdvancedMode) {
    // A pattern given on the command line switches to advanced mode, which the ASSERT checks
    // before the imports.
    ApplyCommandLine({{"ActivePattern", "%NAME %MP3_TIT"}}, program);
    ASSERT_TRUE(program.mode.AdvancedMode());
    // An import from the menu keeps the advanced pattern as it is.
    EXPECT_EQ("%NAME %MP3_TIT",
              PrepareCatalogImport(program, "/c.idx", ImportFrom::Menu, locale).settings.ActivePattern);
    const RunRequest request = PrepareCatalogImport(program, "/c.idx", ImportFrom::CommandLine, locale);
    // From the command line, the pattern is rebuilt from the include boxes. The pattern had turned
    // Size and Date off, so only %NAME is left and %MP3_TIT is dropped.
    EXPECT_EQ("%NAME", request.settings.ActivePattern);  // neither size nor date is in the pattern
    EXPECT_EQ("/c.idx", request.catalogPath);
}

TEST_F(RunRequestTest, ExecuteRunListsAFolderOrImportsACatalog) {
    struct Row {
        const char* name;
        std::vector<std::pair<std::string, std::string>> assignments;
        std::optional<std::string> catalog;
        Lines first;  // the list's first lines
        RunOutcome outcome;
    };
    // A catalog text that the import is expected to refuse as an old format.
    tree.Text("old.idx", "C:\\D\\a.txt/2 KB/d\r\n");
    const Row rows[] = {
        {"a listing",
         {{"FullPath", "off"}},
         std::nullopt,
         {"Startdir is " + tree.Path("list"), "", "Directory of /"},
         {true, false, false, false, ""}},
        {"an HTML listing",
         {{std::string(kFormatChoice), "html"}},
         std::nullopt,
         {"<html>"},
         {true, false, false, true, ""}},
        {"an old catalog is refused",
         {},
         tree.Path("old.idx"),
         {"", "Unable to import catalog (old catalog format)"},
         {true, false, true, false, ""}},
        {"a missing catalog", {}, tree.Path("none.idx"), {}, {true, false, false, false, "x"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Fresh windows for each row, so one row's command-line assignments cannot carry into the
        // next.
        ProgramWindows windows(nullptr);
        windows.StartUp();
        const ListSettings settings = ApplyCommandLine(row.assignments, windows);
        // The request is built directly, so ExecuteRun is tested apart from the Prepare functions.
        const RunRequest request{settings, tree.Path("list"), row.catalog, locale};
        RunState state;
        Document document;
        test::RecordingObserver observer;
        const RunOutcome outcome = ExecuteRun(request, state, document, observer);
        EXPECT_EQ(row.outcome.started, outcome.started);
        EXPECT_EQ(row.outcome.refused, outcome.refused);
        EXPECT_EQ(row.outcome.htmlList, outcome.htmlList);
        EXPECT_EQ(row.outcome.error.empty(), outcome.error.empty()) << outcome.error;
        const Lines lines = test::Lines(document);
        // Only the first lines are compared, as many as the row lists. min keeps a short or empty
        // document from reading past its end, and an empty row accepts any list.
        EXPECT_EQ(row.first, Lines(lines.begin(), lines.begin() + std::min(lines.size(), row.first.size())));
        // The status panel must end on "Ready" even after a refusal or an error.
        EXPECT_EQ("Ready", observer.panel0.back());
        // The listing styles take the font of the run, here Courier New 10.
        EXPECT_EQ("Courier New", document.TextStyles()[0].fontName);
    }
}

}  // namespace
}  // namespace tabulo
