/*
 * Exercises Document editing. Replace, Insert and Delete act on ranges of {paragraph, byte offset}
 * positions, which are clamped to the text and to UTF-8 character boundaries. The tests also check
 * how runs keep and merge their styles, what Text, PlainText and Fragment extract, how single and
 * grouped edits undo together with the selection, and which change events subscribers receive.
 * Each test starts from a new Document, most of them filled with plain lines.
 */
#include <gtest/gtest.h>

#include "Printers.h"
#include "document/Document.h"

namespace tabulo {
namespace {

// Collects each paragraph's text without its styles, so that tests can compare plain lines.
std::vector<std::string> Lines(const Document& doc) {
    std::vector<std::string> lines;
    for (const Paragraph& p : doc.Paragraphs())
        lines.push_back(p.Text());
    return lines;
}

// A document of the given lines in "Normal text".
void Fill(Document& doc, const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        doc.AddNormalText(line);
}

TEST(DocumentEditing, EditsAcrossParagraphs) {
    struct Row {
        const char* name;
        DocRange range;
        const char* text;  // replaces the range
        std::vector<std::string> expected;
        DocRange inserted;
    };
    // Each row replaces its range with text and gives the range the new text then covers. For
    // "insert lines", "\r\n" and "\n" each split a paragraph, so "def" becomes "d1", "2", "3ef"
    // and the range ends at {3,1}. A backwards range is put in order first, and {9,9} is clamped
    // to the end, {2,3}.
    const Row rows[] = {
        {"insert in the middle", {{0, 2}, {0, 2}}, "XY", {"abXYc", "def", "ghi"}, {{0, 2}, {0, 4}}},
        {"insert lines", {{1, 1}, {1, 1}}, "1\r\n2\n3", {"abc", "d1", "2", "3ef", "ghi"}, {{1, 1}, {3, 1}}},
        {"insert a trailing break", {{2, 3}, {2, 3}}, "\r", {"abc", "def", "ghi", ""}, {{2, 3}, {3, 0}}},
        {"delete across paragraphs", {{0, 1}, {2, 1}}, "", {"ahi"}, {{0, 1}, {0, 1}}},
        {"delete a whole line with its break", {{1, 0}, {2, 0}}, "", {"abc", "ghi"}, {{1, 0}, {1, 0}}},
        {"replace across paragraphs", {{0, 3}, {1, 0}}, " + ", {"abc + def", "ghi"}, {{0, 3}, {0, 6}}},
        {"range given backwards", {{2, 1}, {0, 1}}, "-", {"a-hi"}, {{0, 1}, {0, 2}}},
        {"positions beyond the end are clamped", {{9, 9}, {9, 9}}, "!", {"abc", "def", "ghi!"}, {{2, 3}, {2, 4}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Document doc;
        Fill(doc, {"abc", "def", "ghi"});
        // After each replacement, one Undo must bring back the three starting lines exactly.
        EXPECT_EQ(row.inserted, doc.Replace(row.range, row.text, kNormalText));
        EXPECT_EQ(row.expected, Lines(doc));
        ASSERT_TRUE(doc.Undo());
        EXPECT_EQ((std::vector<std::string>{"abc", "def", "ghi"}), Lines(doc));
    }
}

TEST(DocumentEditing, TypingIntoAnEmptyDocument) {
    Document doc;
    // "\r" starts a new paragraph, and the caret ends after the text at {1,6}.
    doc.InsertText("first\rsecond");
    EXPECT_EQ((std::vector<std::string>{"first", "second"}), Lines(doc));
    EXPECT_EQ((Selection{{1, 6}, {1, 6}}), doc.GetSelection());
    doc.SelectAll();
    doc.DeleteSelection();
    // Deleting everything leaves one empty paragraph holding one empty normal run, not zero
    // paragraphs.
    ASSERT_EQ(1u, doc.Paragraphs().size());
    EXPECT_EQ((std::vector<TextRun>{{"", kNormalText}}), doc.Paragraphs()[0].runs);
}

TEST(DocumentEditing, DeletingKeepsStylesAndMergesRuns) {
    Document doc;
    doc.AddBoldText("bold");
    doc.AddNormalText("plain");
    doc.Delete({{0, 0}, {0, 4}});
    EXPECT_EQ((std::vector<TextRun>{{"", kBoldText}}),
              doc.Paragraphs()[0].runs);  // typed text stays bold
    // Deleting from {0,0} to {1,0} removes the paragraph break too. "plain" moves up into
    // paragraph 0 and the empty bold run is dropped.
    doc.Delete({{0, 0}, {1, 0}});
    EXPECT_EQ((std::vector<TextRun>{{"plain", kNormalText}}), doc.Paragraphs()[0].runs);

    Document mixed;
    mixed.AddNormalText("ab");
    mixed.Insert({0, 1}, "XX", kBoldText);
    // Removing the bold "XX" (bytes 1 to 3) leaves "a" and "b", both normal, and they merge into
    // one run.
    mixed.Delete({{0, 1}, {0, 3}});
    EXPECT_EQ((std::vector<TextRun>{{"ab", kNormalText}}), mixed.Paragraphs()[0].runs);
}

TEST(DocumentEditing, TextAndFragmentOfARange) {
    Document doc;
    Fill(doc, {"alpha", "beta", "gamma"});
    // Text joins paragraphs with "\r", while PlainText uses "\r\n".
    EXPECT_EQ("pha\rbeta\rga", doc.Text({{0, 2}, {2, 2}}));
    EXPECT_EQ("alpha\r\nbeta\r\ngamma", doc.PlainText());
    // The fragment from {1,2} to {2,0} is "ta" from "beta" plus one empty paragraph.
    const std::vector<Paragraph> fragment = doc.Fragment({{1, 2}, {2, 0}});
    ASSERT_EQ(2u, fragment.size());
    EXPECT_EQ("ta", fragment[0].Text());
    EXPECT_TRUE(fragment[1].runs.empty());  // the break before "gamma"
}

TEST(DocumentEditing, PositionsStayOnCharacterBoundaries) {
    Document doc;
    doc.AddNormalText("a\xC3\xA9z");  // aéz
    // Offset 2 falls inside the two bytes of é, so it moves back to 1; offset 40 is clamped to the
    // length, 4.
    EXPECT_EQ((DocPosition{0, 1}), doc.Clamp({0, 2}));
    EXPECT_EQ((DocPosition{0, 4}), doc.Clamp({0, 40}));
    // Bytes 1 to 3 are the whole é.
    doc.Delete({{0, 1}, {0, 3}});
    EXPECT_EQ("az", doc.Paragraphs()[0].Text());
}

TEST(DocumentEditing, UndoRestoresTextSelectionAndStyle) {
    Document doc;
    Fill(doc, {"one", "two"});
    doc.Select({0, 0}, {0, 3});
    // InsertText replaces the selection. Each call is one undo step, and the step also brings back
    // the selection that was in place before it.
    doc.InsertText("1");
    doc.SetCaret({1, 3});
    doc.InsertText("\r\rthree");
    EXPECT_EQ((std::vector<std::string>{"1", "two", "", "three"}), Lines(doc));

    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ((std::vector<std::string>{"1", "two"}), Lines(doc));
    EXPECT_EQ((Selection{{1, 3}, {1, 3}}), doc.GetSelection());
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ((std::vector<std::string>{"one", "two"}), Lines(doc));
    EXPECT_EQ((Selection{{0, 0}, {0, 3}}), doc.GetSelection());
    EXPECT_FALSE(doc.Undo());
}

TEST(DocumentEditing, GroupedEditsUndoAsOneStep) {
    Document doc;
    Fill(doc, {"a a a"});
    // A nested Begin/End pair folds into the outer group, so one Undo reverts all three edits and
    // leaves nothing more to undo.
    doc.BeginUndoGroup();
    doc.Replace({{0, 0}, {0, 1}}, "bb", kNormalText);
    doc.BeginUndoGroup();
    doc.Replace({{0, 3}, {0, 4}}, "bb", kNormalText);
    doc.EndUndoGroup();
    doc.Insert({0, 0}, "x\r", kNormalText);
    doc.EndUndoGroup();
    EXPECT_EQ((std::vector<std::string>{"x", "bb bb a"}), Lines(doc));
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ((std::vector<std::string>{"a a a"}), Lines(doc));
    EXPECT_FALSE(doc.CanUndo());
}

TEST(DocumentEditing, ClearingForgetsUndoAndTheSelection) {
    Document doc;
    Fill(doc, {"abc"});
    doc.InsertText("x");
    doc.SelectAll();
    // Clear drops the text, the undo history and the selection.
    doc.Clear();
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_EQ(Selection{}, doc.GetSelection());
    EXPECT_TRUE(doc.Empty());
}

TEST(DocumentEditing, ViewsHearEveryChange) {
    std::vector<std::string> events;
    const auto record = [&events](const DocumentChange& c) {
        using K = DocumentChange::Kind;
        switch (c.kind) {
            case K::Paragraphs:
                events.push_back("paragraphs " + std::to_string(c.first) + " -" + std::to_string(c.removed) + " +" +
                                 std::to_string(c.inserted));
                break;
            case K::Selection:
                events.push_back("selection");
                break;
            case K::CurrentTextStyle:
                events.push_back("style " + std::to_string(c.style));
                break;
            case K::Styles:
                events.push_back("styles");
                break;
            case K::Layout:
                events.push_back("layout");
                break;
        }
    };
    Document doc;
    // Connect returns a Subscription; after its Disconnect, the Clear below sends nothing to
    // record.
    Subscription subscription = doc.changed.Connect(record);
    doc.AddBoldText("a\rb");
    doc.SetCaret({1, 1});
    doc.InsertText("c\rd");
    doc.ApplyStyleConversion(StyleConversion::Emphasis(kItalicOn));
    doc.SetLeftMargin(20);
    subscription.Disconnect();
    doc.Clear();
    // AddBoldText("a\rb") sends one paragraph event per paragraph. SetCaret sends a selection
    // event, then a current-style event. InsertText("c\rd") turns paragraph 1 into two and then
    // moves the selection. The style conversion sends a styles event, then a current-style event,
    // and SetLeftMargin sends a layout event.
    const std::vector<std::string> expected = {"paragraphs 0 -0 +1",
                                               "paragraphs 1 -0 +1",
                                               "selection",
                                               "style 1",
                                               "paragraphs 1 -1 +2",
                                               "selection",
                                               "styles",
                                               "style 10",
                                               "layout"};
    EXPECT_EQ(expected, events);
}

}  // namespace
}  // namespace tabulo
