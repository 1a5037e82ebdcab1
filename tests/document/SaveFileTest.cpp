/*
 * Checks saving a Document: SaveFilterList builds the save dialog's filter string, and SaveFile
 * asks for a name through the dialogs, picks a writer from the advanced flag, the list format and
 * the chosen filter index, asks before replacing an existing file, reports write errors in an
 * error box and returns the path written or "" when nothing was saved. The AtomicFile tests show
 * that a write left unfinished keeps the old file, and that a replacement keeps the old
 * permissions and writes through symbolic links. TempTree gives each test its own folder;
 * ScriptedDialogs supplies file choices and answers and records each dialog.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Printers.h"
#include "document/AtomicFile.h"
#include "document/DocumentFiles.h"
#include "document/SaveFile.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TabuloError.h"
#include "support/TempTree.h"

namespace tabulo {
namespace {

// Entry names sorted, so the result does not depend on the unspecified order of
// directory_iterator.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Entries are "description|mask" pairs joined by "|"; only advanced mode with an HTML or delimited
// list narrows the list to one entry, while simple mode offers text and RTF whatever format is
// set.
TEST(SaveFile, FilterListFollowsModeAndFormat) {
    const std::string textOrRtf = "Text file (*.txt)|*.txt|Rich text format (*.rtf)|*.rtf";
    struct Row {
        bool advanced;
        ListFormat format;
        std::string expected;
    };
    const Row rows[] = {
        {false, ListFormat::Normal, textOrRtf},
        {false, ListFormat::Html, textOrRtf},  // simple mode after an HTML list in advanced mode
        {false, ListFormat::Delimited, textOrRtf},
        {true, ListFormat::Normal, textOrRtf},
        {true, ListFormat::Html, "HTML file (*.html)|*.html"},
        {true, ListFormat::Delimited, "SDV file (*.sdv)|*.sdv"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected + (row.advanced ? " advanced" : " simple"));
        EXPECT_EQ(row.expected, SaveFilterList(row.advanced, row.format));
    }
}

TEST(SaveFile, FilterIndexChoosesTheWriter) {
    test::TempTree tree;
    Document doc;
    doc.AddBoldText("header");
    doc.AddNormalText("line \xC3\xA9");
    struct Row {
        const char* name;
        bool advanced;
        ListFormat format;
        int index;
        bool rtf;
    };
    // Filter indices start at 1: index 2 in simple mode writes RTF even under a .txt name, while
    // index 2 with the one-entry HTML list still writes plain text.
    const Row rows[] = {
        {"list.txt", false, ListFormat::Normal, 1, false},
        {"rtf-in.txt", false, ListFormat::Normal, 2, true},
        {"page.html", true, ListFormat::Html, 1, false},
        {"list.sdv", true, ListFormat::Delimited, 1, false},
        {"second-entry-of-html.html", true, ListFormat::Html, 2, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedDialogs ui;
        ui.SetNextFile(FileChoice{tree.Path(row.name), row.index});
        EXPECT_EQ(tree.Path(row.name), SaveFile(doc, row.advanced, row.format, ui));
        // The default extension is "txt" in every row, HTML and SDV lists included.
        EXPECT_EQ("txt", ui.FileDialogs().at(0).defaultExtension);
        // Only the file dialog is logged; the target does not exist yet, so no replace question is
        // asked.
        EXPECT_EQ(1u, ui.Log().size());  // no question
        const std::string written = test::ReadFile(tree.Path(row.name));
        if (row.rtf) {
            EXPECT_EQ("{\\rtf1", written.substr(0, 6));
        } else {
            // The bold header is written as plain text, paragraphs are joined by "\r\n" with none
            // after the last, and UTF-8 bytes pass through unchanged.
            EXPECT_EQ("header\r\nline \xC3\xA9", written);
        }
    }
}

TEST(SaveFile, HtmlListBecomesACompletePage) {
    test::TempTree tree;
    Document doc;
    doc.AddNormalText("<html>\r<body>\r<table><tr><td>a &amp; b</td></tr></table>\r</body>\r</html>");
    ScriptedDialogs ui;
    ui.SetNextFile(FileChoice{tree.Path("list.html"), 1});
    // The HTML paragraph separates its lines with "\r"; the file gets "\r\n" for each, and
    // entities such as &amp; stay as they stand.
    SaveFile(doc, true, ListFormat::Html, ui);
    EXPECT_EQ("<html>\r\n<body>\r\n<table><tr><td>a &amp; b</td></tr></table>\r\n</body>\r\n</html>",
              test::ReadFile(tree.Path("list.html")));
}

TEST(SaveFile, AsksBeforeReplacing) {
    struct Row {
        DialogAnswer answer;
        bool replaced;
    };
    const Row rows[] = {{DialogAnswer::Yes, true}, {DialogAnswer::No, false}, {DialogAnswer::Cancel, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(AnswerName(row.answer));
        test::TempTree tree;
        // The old file is longer than "new", so the exact comparison below also shows no tail of
        // the old contents survives a replacement.
        tree.Text("list.txt", "an older and longer list");
        Document doc;
        doc.AddNormalText("new");
        ScriptedDialogs ui;
        ui.SetNextFile(FileChoice{tree.Path("list.txt"), 1});
        ui.SetNextAnswer(row.answer);
        // Only Yes replaces and returns the path; No and Cancel both return "" and keep the old
        // file.
        EXPECT_EQ(row.replaced ? tree.Path("list.txt") : "", SaveFile(doc, false, ListFormat::Normal, ui));
        ASSERT_EQ(1u, ui.Asked().size());
        EXPECT_EQ(tree.Path("list.txt") + " already exists.\rDo you want to replace it?", ui.Asked()[0].text);
        EXPECT_EQ(MessageIcon::Question, ui.Asked()[0].icon);
        EXPECT_EQ(0, ui.Unexpected());
        EXPECT_EQ(row.replaced ? "new" : "an older and longer list", test::ReadFile(tree.Path("list.txt")));
        EXPECT_EQ(std::vector<std::string>{"list.txt"},
                  FilesIn(tree.Root()));  // no temporary file left
    }
}

TEST(SaveFile, CancelWritesNothing) {
    test::TempTree tree;
    Document doc;
    doc.AddNormalText("x");
    ScriptedDialogs ui;
    // std::nullopt is the answer of a cancelled file dialog.
    ui.SetNextFile(std::nullopt);
    EXPECT_EQ("", SaveFile(doc, false, ListFormat::Normal, ui));
    // No file at all is created, not even an empty one.
    EXPECT_TRUE(FilesIn(tree.Root()).empty());
}

TEST(SaveFile, EmptyDocumentGivesAnEmptyFile) {
    test::TempTree tree;
    Document doc;
    ScriptedDialogs ui;
    ui.SetNextFile(FileChoice{tree.Path("empty.txt"), 1});
    SaveFile(doc, false, ListFormat::Normal, ui);
    EXPECT_EQ("", test::ReadFile(tree.Path("empty.txt")));
    // exists() confirms the file was created, not merely read back as empty.
    EXPECT_TRUE(std::filesystem::exists(tree.Path("empty.txt")));
}

TEST(SaveFile, FailureIsReportedAndNoNameReturned) {
    test::TempTree tree;
    Document doc;
    doc.AddNormalText("x");
    ScriptedDialogs ui;
    // The folder "missing" does not exist, so the write fails with ENOENT, whose strerror text
    // ends the error message.
    ui.SetNextFile(FileChoice{tree.Path("missing/list.txt"), 1});
    EXPECT_EQ("", SaveFile(doc, false, ListFormat::Normal, ui));
    ASSERT_EQ(1u, ui.Shown().size());
    EXPECT_EQ(MessageIcon::Error, ui.Shown()[0].icon);
    EXPECT_EQ("cannot write '" + tree.Path("missing/list.txt") + "': No such file or directory", ui.Shown()[0].text);
}

TEST(AtomicFile, UncommittedWriteLeavesTheOldFile) {
    test::TempTree tree;
    tree.Text("list.txt", "good list");
    {
        AtomicFile file(tree.Path("list.txt"));
        // Writing straight to the descriptor and leaving the scope without finishing drops the new
        // bytes: the old text stays and no extra file is left in the folder.
        ASSERT_EQ(5, ::write(file.Fd(), "half ", 5));
    }  // e.g. the writer threw
    EXPECT_EQ("good list", test::ReadFile(tree.Path("list.txt")));
    EXPECT_EQ(std::vector<std::string>{"list.txt"}, FilesIn(tree.Root()));
}

TEST(AtomicFile, ReplacingKeepsPermissionsAndWritesThroughLinks) {
    test::TempTree tree;
    tree.Text("real.txt", "old");
    ::chmod(tree.Path("real.txt").c_str(), 0640);
    tree.Symlink("real.txt", "link.txt");
    Document doc;
    doc.AddNormalText("new");
    // Saving through the link replaces the target's content while link.txt remains a link.
    SaveAsPlainText(doc, tree.Path("link.txt"));
    EXPECT_TRUE(std::filesystem::is_symlink(tree.Path("link.txt")));
    EXPECT_EQ("new", test::ReadFile(tree.Path("real.txt")));
    struct stat st {};
    ASSERT_EQ(0, ::stat(tree.Path("real.txt").c_str(), &st));
    // Masking with 07777 keeps the permission bits, setuid, setgid and sticky included, so the
    // 0640 set above must survive the replacement.
    EXPECT_EQ(0640u, st.st_mode & 07777);
}

}  // namespace
}  // namespace tabulo
