/*
 * Checks ListFolder, which walks folders from state.StartDir and writes a listing into a Document
 * as ListSettings ask, keeping counters, the current level and the abort flag in the shared
 * RunState and returning the outcome in a RunResult. Volumes, short names, the locale, the
 * observer and the current year come in through ListingServices, so the fixture's Run plugs in
 * fakes and returns the document's lines. Each test builds files in a TempTree, adjusts settings
 * and fakes, then compares whole lines, counters and the observer's status texts.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "document/Document.h"
#include "engine/ListingRun.h"
#include "format/Listing.h"
#include "platform/Utf8.h"
#include "support/ChildProcess.h"
#include "support/Fakes.h"
#include "support/TempTree.h"

namespace tabulo {
namespace {

using Lines = std::vector<std::string>;

class ListingRunTest : public ::testing::Test {
  protected:
    // Expected dates are derived from UtcTime values, so the time zone is pinned before any run.
    void SetUp() override { test::PinTimeZone(); }

    // An empty startDir means the tree's root. Several tests call Run more than once on the same
    // state and document and compare each call's full line list, so each run replaces the
    // document's lines rather than appending.
    Lines Run(const ListSettings& settings, const std::string& startDir = "") {
        state.StartDir = startDir.empty() ? tree.Root() : startDir;
        ListingServices services;
        services.locale = &locale;
        services.volumes = &volumes;
        services.shortNames = &shortNames;
        services.observer = &observer;
        services.currentYear = 2026;
        result = ListFolder(settings, state, document, services);
        return test::Lines(document);
    }

    // The lines that begin with `prefix`.
    static Lines Starting(const Lines& lines, const std::string& prefix) {
        Lines found;
        // rfind with position 0 only tries a match at the start, so this is a prefix test.
        std::copy_if(lines.begin(), lines.end(), std::back_inserter(found),
                     [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
        return found;
    }

    test::TempTree tree;
    Locale locale;  // dd.MM.yyyy, HH:mm:ss, "." as thousands separator
    test::FakeVolumes volumes;
    test::FakeShortNames shortNames;
    test::RecordingObserver observer;
    RunState state;
    Document document;
    // Outcome of the latest Run, read by the abort and error tests.
    RunResult result;
};

TEST_F(ListingRunTest, FolderBlockOfTwoFiles) {
    tree.File("a.txt", 1234567, test::UtcTime(2020, 1, 2, 10, 0));
    tree.File("b.doc", 5, test::UtcTime(2021, 3, 4, 11, 0));
    const Lines lines = Run(ListSettings{});
    // Names are padded to a fixed column, sizes right-aligned with "." between thousands, and the
    // default pattern shows the date without the time; the total is 1,234,567 + 5 = 1,234,572
    // bytes.
    const Lines expected = {
        "",
        "Directory of " + tree.Root(),
        "",
        "a.txt                          1.234.567    02.01.2020 ",
        "b.doc                                  5    04.03.2021 ",
        "",
        " 2 file(s) found",
        " Total file size 1.234.572 bytes",
    };
    EXPECT_EQ(expected, lines);
    // Paragraph 1, the folder header, is bold; paragraph 3, the first file line, is normal.
    EXPECT_EQ(kBoldText, document.Paragraphs()[1].runs[0].style);
    EXPECT_EQ(kNormalText, document.Paragraphs()[3].runs[0].style);
    EXPECT_EQ("Ready", observer.panel0.back());
    EXPECT_EQ("2 files found", observer.panel1.back());
    EXPECT_EQ(2, state.FileCount);
    EXPECT_EQ(1234572, state.TotalSize);
    EXPECT_EQ(1, state.Level);
}

TEST_F(ListingRunTest, TotalSummaryOfAnEmptyFolder) {
    ListSettings s;
    s.ListOptions.TotalSummary = true;
    volumes.freeBytes = 1048576;
    const Lines lines = Run(s);
    // The last five lines are a blank line and the total summary; the folder summary before them
    // gives sizes in bytes, the total summary in KB, and 1,048,576 free bytes / 1024 = 1,024 KB.
    const Lines tail(lines.end() - 5, lines.end());
    EXPECT_EQ((Lines{"", " Total summary:", " 0 file(s) found", " Total file size 0 KB", " 1.024 KB free"}), tail);
    EXPECT_EQ(" Total file size 0 bytes", *(lines.end() - 6));
}

TEST_F(ListingRunTest, FreeSpaceTexts) {
    struct Row {
        std::int64_t bytes;
        const char* text;
    };
    // Values are truncated: 1,023 bytes is 0 KB and 1,048,576 is still 1.024 KB, while 1,049,600
    // (1025 × 1024) switches to MB and shows 1; 6,000,000,000,000 / 1,048,576 = 5,722,045.77 gives
    // 5.722.045 MB, and a negative count shows as 0 KB.
    for (const Row& row :
         {Row{0, "0 KB free"}, Row{1023, "0 KB free"}, Row{1048576, "1.024 KB free"}, Row{1025 * 1024, "1 MB free"},
          Row{-1, "0 KB free"}, Row{6000000000000, "5.722.045 MB free"}}) {
        SCOPED_TRACE(row.bytes);
        EXPECT_EQ(row.text, ListingRun::FreeSpaceText(row.bytes, "."));
    }
}

TEST_F(ListingRunTest, RecursionDepthAndRelativeNames) {
    tree.File("top.txt");
    tree.File("Sub/one.txt");
    tree.File("Sub/Deeper/two.txt");
    tree.File("Sub/Deeper/Deepest/three.txt");
    ListSettings s;
    s.IncludeFolders = true;
    s.ListOptions.FullPath = false;
    struct Row {
        int levels;
        bool all;
        Lines headers;
    };
    // Levels 0 lists the start folder only and Levels 2 goes two folders deep; RecurseAll reaches
    // every depth even with Levels 0. Without FullPath the start folder shows as "/" and the
    // others relative to it, after a "Startdir is" line naming the root.
    const Row rows[] = {
        {0, false, {"Directory of /"}},
        {2, false, {"Directory of /", "Directory of Sub", "Directory of Sub/Deeper"}},
        {0, true, {"Directory of /", "Directory of Sub", "Directory of Sub/Deeper", "Directory of Sub/Deeper/Deepest"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.levels);
        s.Levels = row.levels;
        s.RecurseAll = row.all;
        const Lines lines = Run(s);
        EXPECT_EQ("Startdir is " + tree.Root(), lines.at(0));
        EXPECT_EQ(row.headers, Starting(lines, "Directory of "));
        // Each run ends with the level back at 0.
        EXPECT_EQ(0, state.Level);
    }
}

TEST_F(ListingRunTest, HiddenFilesAndHiddenFolders) {
    tree.File("shown.txt");
    tree.File(".hidden.txt");
    tree.File(".cache/inside.txt");
    ListSettings s;
    s.IncludeFolders = true;
    s.ListOptions.FolderHeader = s.ListOptions.FolderSummary = false;
    s.ActivePattern = "%NAME";
    s.FixedColumns = false;
    // A leading dot hides a file but not a folder: .hidden.txt is left out while inside.txt,
    // within .cache, is listed.
    EXPECT_EQ((Lines{"shown.txt", "inside.txt"}), Run(s));
    s.IncludeAllFiles = true;
    // IncludeAllFiles adds the hidden file, which sorts ahead of shown.txt.
    EXPECT_EQ((Lines{".hidden.txt", "shown.txt", "inside.txt"}), Run(s));
}

TEST_F(ListingRunTest, LinksToFoldersAreNeverWalkedInto) {
    tree.File("real/file.txt");
    tree.Symlink("..", "real/up");  // a loop back to the start folder
    tree.Symlink("real/file.txt", "alias.txt");
    ListSettings s;
    s.IncludeFolders = true;
    s.RecurseAll = true;
    s.ActivePattern = "%NAME %SIZE";
    s.FixedColumns = false;
    s.ListOptions.FolderHeader = s.ListOptions.FolderSummary = false;
    // real/up points back at the start folder but is neither walked into nor listed; a link to a
    // file is listed like a file.
    EXPECT_EQ((Lines{"alias.txt 0", "file.txt 0"}), Run(s));
}

TEST_F(ListingRunTest, FiltersAndExclusions) {
    tree.File("a.txt");
    tree.File("b.doc");
    tree.File("Temp/t.txt");
    tree.File("Temporary/u.txt");
    tree.File("Other/v.txt");
    ListSettings s;
    s.ActivePattern = "%NAME";
    s.FixedColumns = false;
    s.ListOptions.FolderHeader = s.ListOptions.FolderSummary = false;

    // Each mask is a separate pass and matching ignores case, so a.txt matches both "*.*" and
    // "*.TXT" and is counted twice.
    s.Filter = "*.*;*.TXT";  // a file that matches two masks is listed twice
    EXPECT_EQ((Lines{"a.txt", "a.txt", "b.doc"}), Run(s));
    EXPECT_EQ(3, state.FileCount);

    s.Filter = "";  // no masks: no files, but the folder block is still there
    s.ListOptions.FolderHeader = true;
    EXPECT_EQ((Lines{"", "Directory of " + tree.Root(), ""}), Run(s));

    s.Filter = "*.*";
    s.ListOptions.FolderHeader = false;
    s.IncludeFolders = true;
    s.Exclusions = true;
    // Extension exclusions ignore case, and with ExcludeAllSubfolders left as it is a folder
    // exclusion matches by substring, so the Temp path also removes Temporary.
    s.ExcludedExtensions = {".DOC"};
    s.ExcludedFolders = {tree.Path("Temp")};  // a substring of Temporary as well
    EXPECT_EQ((Lines{"a.txt", "v.txt"}), Run(s));

    s.ExcludeAllSubfolders = false;  // whole paths only; deeper folders carry a final "/"
    s.ExcludedFolders = {tree.Path("Temp/")};
    // File name exclusions ignore case too: "U.TXT" removes u.txt, so Temporary is walked but
    // lists nothing.
    s.ExcludedFileNames = {"U.TXT"};
    EXPECT_EQ((Lines{"a.txt", "v.txt"}), Run(s));

    // The start folder is tested as it was chosen, without a final "/".
    s.IncludeFolders = false;
    s.ExcludedFolders = {tree.Root()};
    // Excluding the start folder leaves no lines at all, not even a header.
    EXPECT_EQ(Lines{}, Run(s));
}

TEST_F(ListingRunTest, FoldersOnly) {
    tree.Folder("b/inner");
    tree.Folder("A");
    tree.File("a file.txt");
    ListSettings s;
    s.ListOptions.FoldersOnly = true;
    s.ListOptions.FullPath = false;
    s.IncludeFolders = true;
    s.RecurseAll = true;
    const Lines lines = Run(s);
    // The start folder is an empty name at the top of the sorted list.
    EXPECT_EQ((Lines{"Startdir is " + tree.Root(), "", "", "A", "b", "b/inner", ""}), lines);
    // The four folders counted are the start folder, A, b and b/inner.
    EXPECT_EQ(4, state.FolderCount);
    EXPECT_EQ("4 folders found", observer.panel1.back());
    // The subfolder list is reset to nullopt when the run ends.
    EXPECT_FALSE(state.SubfolderList.has_value());

    s.IncludeFolders = false;
    s.ListOptions.FullPath = true;
    s.ListOptions.UpperCase = true;
    s.ListOptions.TotalSummary = true;
    const Lines single = Run(s);
    // Without recursion only the start folder is counted; UpperCase applies to the whole path, and
    // this summary reads "folders found", not "folder(s)".
    EXPECT_EQ((Lines{"", utf8::ToUpper(tree.Root()), "", "", " 1 folders found"}), single);
}

TEST_F(ListingRunTest, DosLikeListing) {
    tree.Folder("Zeta");
    tree.Folder("alpha");
    tree.File("file.txt", 3);
    ListSettings s;
    s.IncludeFolders = true;  // not looked at: one folder only
    s.ListOptions.DosLikeListing = true;
    s.ListOptions.LowerCase = true;
    s.ListOptions.FolderSummary = false;
    s.ActivePattern = "%NAME %SIZE";
    const Lines lines = Run(s);
    // Folders come first, marked "<DIR>" in the size column, then a blank line and the files;
    // after lowercasing, alpha precedes zeta. FolderSummary is off, yet a folder count line still
    // closes the block.
    const Lines expected = {
        "",
        "Directory of " + utf8::ToLower(tree.Root()),
        "",
        "alpha                          <DIR>",
        "zeta                           <DIR>",
        "",
        "file.txt                       3",
        " 2 folder(s) found",
    };
    EXPECT_EQ(expected[3], lines.at(3));
    EXPECT_EQ(Lines(expected.begin() + 3, expected.end()), Lines(lines.begin() + 3, lines.end()));
    EXPECT_EQ(0, state.Level);
}

TEST_F(ListingRunTest, TreeView) {
    tree.File("top.txt");
    tree.File("Sub/Inner/deep.txt");
    ListSettings s;
    s.IncludeFolders = true;
    s.RecurseAll = true;
    s.ListOptions.TreeViewMode = true;
    s.ListOptions.FullPath = false;
    s.ListOptions.IgnoreMaxColumnSize = true;
    // Each depth adds "|  " before "|-- ", and each folder block ends with a line holding only its
    // indent.
    EXPECT_EQ((Lines{"Startdir is " + tree.Root(), "|-- /", "|  |-- top.txt", "|  ", "|  |-- Sub", "|  |  ",
                     "|  |  |-- Sub/Inner", "|  |  |  |-- deep.txt", "|  |  |  "}),
              Run(s));
}

TEST_F(ListingRunTest, AbortStillWritesTheClosingLines) {
    tree.File("one/a.txt");
    tree.File("one/b.txt");
    tree.File("two/c.txt");
    ListSettings s;
    s.IncludeFolders = true;
    s.ListOptions.TotalSummary = true;
    // The observer asks to abort after one file, so the walk stops inside the first folder, yet
    // the folder summary and the total summary are still written.
    observer.abortAfterFiles = 1;
    const Lines lines = Run(s);
    EXPECT_TRUE(result.aborted);
    EXPECT_EQ(1, state.FileCount);
    EXPECT_EQ(" 1 file(s) found", *(lines.end() - 3));
    EXPECT_EQ(1u, Starting(lines, " Total summary:").size());
}

TEST_F(ListingRunTest, AnAbortAskedForBeforeTheRunStartedStopsIt) {
    tree.File("a.txt");
    tree.File("sub/b.txt");
    ListSettings s;
    s.IncludeFolders = true;
    s.RecurseAll = true;
    s.ListOptions.TotalSummary = true;
    state.AbortRequested = true;  // Esc or Cancel before the run's first check
    const Lines lines = Run(s);
    // started is true, so the run itself saw the preset flag and stopped before counting any file.
    EXPECT_TRUE(result.started);
    EXPECT_TRUE(result.aborted);
    EXPECT_EQ(0, state.FileCount);
    EXPECT_EQ(" 0 file(s) found", *(lines.end() - 3));
    EXPECT_TRUE(state.AbortRequested);  // the run leaves the flag to its owner
}

TEST_F(ListingRunTest, AnErrorEndsTheWalkButNotTheList) {
    tree.File("a.txt");
    // With failCluster set, result.error carries the text below, and the document holds only the
    // closing part of the HTML page: a zero total summary and the closing tags, with the
    // observer's htmlFinished flag set.
    volumes.failCluster = true;
    ListSettings s;
    s.ListOptions.TotalSummary = true;
    s.rbHTML = true;
    s.rbNormal = false;
    const Lines lines = Run(s);
    EXPECT_EQ("System Error.  Code: 5.\r\nAccess denied", result.error);
    EXPECT_EQ((Lines{"<br>", "<p><b>Total summary:</b><br>", "0 files found<br>", "Total file size 0 KB<br>",
                     "0 KB free</p>", "</body>", "</html>"}),
              lines);
    EXPECT_TRUE(observer.htmlFinished);
}

TEST_F(ListingRunTest, HtmlPage) {
    tree.Folder("a&b");
    ListSettings s;
    s.rbHTML = true;
    s.rbNormal = false;
    s.ListOptions.VolumeLabel = true;
    // The start folder "a&b" appears as "a&amp;b" in both the title and the header; with the fake
    // volumes at their defaults the volume line reads "unknown".
    const Lines lines = Run(s, tree.Path("a&b"));
    const std::string escaped = tree.Root() + "/a&amp;b";
    const Lines expected = {
        "<html>",
        "<head>",
        "<meta charset=\"utf-8\">",
        "<title>Directory of " + escaped + "</title>",
        "<style>body { font-family : Verdana,arial,helvetica; }</style>",
        "</head>",
        "<body>",
        "<p>Volume in drive / is unknown</p>",
        // an empty folder: no table is opened, but it is closed
        "",
        "<p>",
        "<b>Directory of " + escaped + "</b>",
        "</p>",
        "</table>",
        "<br>",
        "<p>",
        "0 file(s) found<br>",
        "Total file size 0 bytes",
        "</p>",
        "</body>",
        "</html>",
    };
    EXPECT_EQ(expected, lines);
}

TEST_F(ListingRunTest, VolumeLine) {
    ListSettings s;
    s.ListOptions.VolumeLabel = true;
    volumes.label = "DATA";
    volumes.mountPoint = "/media/data";
    // The volume line comes first and names the mount point and the label.
    EXPECT_EQ("Volume in drive /media/data is DATA", Run(s).at(0));
    s.ListOptions.FullPath = false;
    const Lines relative = Run(s);
    // Without FullPath a blank line and the "Startdir is" line follow the volume line.
    EXPECT_EQ((Lines{"Volume in drive /media/data is DATA", "", "Startdir is " + tree.Root()}),
              Lines(relative.begin(), relative.begin() + 3));
    volumes.network = true;  // no volume line on a network file system
    EXPECT_EQ("Startdir is " + tree.Root(), Run(s).at(0));
}

// Root reads every folder: the run is made as the user nobody, who may not read this one.
TEST_F(ListingRunTest, UnreadableFolderIsListedEmptyAndNamed) {
    tree.File("locked/secret.txt");
    tree.File("open.txt");
    // The root is set to 0755 so the user nobody can enter it and list open.txt, while locked gets
    // mode 0 and cannot be read.
    ASSERT_EQ(0, ::chmod(tree.Root().c_str(), 0755));
    ASSERT_EQ(0, ::chmod(tree.Path("locked").c_str(), 0));
    class NamingObserver : public RunObserver {
      public:
        std::string named;
        // Collects each unreadable folder with the strerror text of its error code.
        void FolderUnreadable(std::string_view path, int error) override {
            named += std::string(path) + ": " + std::strerror(error) + "\n";
        }
    };
    // RunAsNobody runs the lambda in a child process and hands back its returned string as output;
    // this run uses the fixture's locale and volumes but no short names service.
    const test::ChildResult child = test::RunAsNobody([this] {
        ListSettings s;
        s.IncludeFolders = true;
        NamingObserver naming;
        state.StartDir = tree.Root();
        ListingServices services;
        services.locale = &locale;
        services.volumes = &volumes;
        services.observer = &naming;
        ListFolder(s, state, document, services);
        std::string summary;
        for (const std::string& line : Starting(test::Lines(document), " "))
            summary += line + "\n";
        return summary + naming.named;
    });
    EXPECT_TRUE(child.ok) << child.output;
    // The start folder's block counts one file; locked still gets a block with zero files, and the
    // observer names it with "Permission denied".
    EXPECT_EQ(" 1 file(s) found\n Total file size 0 bytes\n 0 file(s) found\n Total file size 0 bytes\n" +
                  tree.Path("locked") + ": Permission denied\n",
              child.output);
}

}  // namespace
}  // namespace tabulo
