/*
 * Checks FindText, a search over a Document's paragraphs, and FindReplace, which holds the state
 * of a Find and a Replace dialog and runs searches, replacements and messages against one
 * Document. Positions are {paragraph, byte column} pairs, so a two-byte UTF-8 letter moves every
 * later column by two. Message boxes go to ScriptedDialogs, which records them, and the Shown
 * helper turns that record into strings. Each test builds a fresh Document and FindReplace, sets
 * dialog text and options directly, then calls the click and button handlers in the order a user
 * would.
 */
#include <gtest/gtest.h>

#include "Printers.h"
#include "document/FindReplace.h"
#include "platform/ScriptedDialogs.h"

namespace tabulo {
namespace {

// The message boxes shown: "caption: text" for an information box, the text alone for a plain one.
std::vector<std::string> Shown(const ScriptedDialogs& dialogs) {
    std::vector<std::string> shown;
    for (const UserMessage& m : dialogs.Shown()) {
        // An error or question icon fails the test here, so every expected message must be an
        // information box or a plain one.
        EXPECT_TRUE(m.icon == MessageIcon::Information || m.icon == MessageIcon::None);
        // An information box reads as caption plus text, e.g. "Search: No search match has been
        // found."; a plain box gives only its text.
        shown.push_back(m.icon == MessageIcon::None ? m.text : m.caption + ": " + m.text);
    }
    return shown;
}

// One string per paragraph, in document order, so a whole document can be compared in one
// EXPECT_EQ.
std::vector<std::string> Lines(const Document& doc) {
    std::vector<std::string> lines;
    for (const Paragraph& p : doc.Paragraphs())
        lines.push_back(p.Text());
    return lines;
}

TEST(TextSearch, FindsWithTheThreeOptionsWithoutWrapping) {
    Document doc;
    doc.AddNormalText("Alpha beta alphabet");
    doc.AddNormalText("\xC3\x84rger \xC3\xA4rger_x alpha");  // Ärger ärger_x alpha
    // The SearchOptions initialisers give match case, then direction down, then whole word; {}
    // searches downwards in any case, as the first row shows.
    struct Row {
        const char* name;
        const char* what;
        SearchOptions options;
        DocPosition from;
        std::optional<DocRange> expected;
    };
    // Columns count bytes: "Ärger " is 7 bytes and "ärger_x " is 9, so the last alpha of paragraph
    // 1 starts at 16 and "äRGER" matches {1,0}-{1,6}. Forward matches must start at or after
    // `from` ({1,17} finds nothing), backward ones must end at or before it ({1,20} skips the
    // alpha ending at 21 and finds {0,11}); neither direction wraps, and an empty search text
    // finds nothing.
    const Row rows[] = {
        {"any case from the start", "alpha", {}, {0, 0}, DocRange{{0, 0}, {0, 5}}},
        {"match case skips Alpha", "alpha", {true}, {0, 0}, DocRange{{0, 11}, {0, 16}}},
        {"whole word skips alphabet", "alpha", {false, true, true}, {0, 1}, DocRange{{1, 16}, {1, 21}}},
        {"case folding beyond ASCII", "\xC3\xA4RGER", {}, {0, 0}, DocRange{{1, 0}, {1, 6}}},
        {"underscore joins words", "\xC3\xA4rger", {false, true, true}, {1, 2}, std::nullopt},
        {"no wrap after the last match", "alpha", {}, {1, 17}, std::nullopt},
        {"backward ends before the start", "alpha", {false, false}, {1, 20}, DocRange{{0, 11}, {0, 16}}},
        {"backward match case", "Alpha", {true, false}, {1, 0}, DocRange{{0, 0}, {0, 5}}},
        {"backward no wrap", "beta", {false, false}, {0, 9}, std::nullopt},
        {"empty search text", "", {}, {0, 0}, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // FindText gives std::nullopt when nothing matches, so each row compares the whole
        // optional.
        EXPECT_EQ(row.expected, FindText(doc, row.what, row.options, row.from));
    }
}

TEST(FindReplace, DialogsArePrefilledFromTheSelection) {
    Document doc;
    doc.AddNormalText("say alpha beta");
    doc.AddNormalText("second line");
    ScriptedDialogs messages;
    FindReplace dialogs(doc, messages);

    // A selection inside one paragraph becomes the find text when the Find dialog opens.
    doc.Select({0, 4}, {0, 14});
    dialogs.Find1Click();
    EXPECT_EQ("alpha beta", dialogs.Find().findText);
    EXPECT_TRUE(dialogs.Find().open);

    // A selection spanning paragraphs gives only its part in the first one, from column 4 to that
    // paragraph's end.
    doc.Select({0, 4}, {1, 6});
    dialogs.Searchandreplace1Click();
    EXPECT_EQ("alpha beta", dialogs.Replace().findText);  // only the first line's part
    EXPECT_TRUE(dialogs.Replace().open);
    // Opening one dialog closes the other.
    EXPECT_FALSE(dialogs.Find().open);

    // With only a caret and no selection, the text already in the dialog is kept.
    doc.SetCaret({1, 0});
    dialogs.Find().findText = "kept";
    dialogs.Find1Click();
    EXPECT_EQ("kept", dialogs.Find().findText);
    EXPECT_FALSE(dialogs.Replace().open);
}

TEST(FindReplace, NotFoundMessages) {
    Document doc;
    doc.AddNormalText("text");
    ScriptedDialogs messages;
    FindReplace dialogs(doc, messages);
    dialogs.Find().findText = "missing";
    // Both searches return false and leave the empty selection alone; the Find dialog reports in
    // an information box captioned "Search", the Replace dialog in a plain box.
    EXPECT_FALSE(dialogs.FindDialogFind());
    dialogs.Replace().findText = "missing";
    EXPECT_FALSE(dialogs.ReplaceDialogFind());
    EXPECT_EQ((std::vector<std::string>{"Search: No search match has been found.", "String not found"}),
              Shown(messages));
    EXPECT_EQ(Selection{}, doc.GetSelection());
}

TEST(FindReplace, ReplaceNeedsTheExactTextSelected) {
    Document doc;
    doc.AddNormalText("Abc abc");
    ScriptedDialogs messages;
    FindReplace dialogs(doc, messages);
    dialogs.Replace().findText = "abc";
    dialogs.Replace().replaceText = "X";
    doc.Select({0, 0}, {0, 3});
    // Replace acts only when the selection equals the find text exactly, though the search ignores
    // case; otherwise it selects the next match, here "abc" at {0,4}-{0,7}, and returns false.
    EXPECT_FALSE(dialogs.ReplaceDialogReplace());  // "Abc" is not exactly "abc"
    EXPECT_EQ((Selection{{0, 4}, {0, 7}}), doc.GetSelection());
    // After replacing it searches on; with no further match it shows "String not found", yet still
    // returns true.
    EXPECT_TRUE(dialogs.ReplaceDialogReplace());
    EXPECT_EQ("Abc X", doc.Paragraphs()[0].Text());
    EXPECT_EQ(std::vector<std::string>{"String not found"}, Shown(messages));
    // One Undo restores the replaced text.
    doc.Undo();
    EXPECT_EQ("Abc abc", doc.Paragraphs()[0].Text());
}

TEST(FindReplace, ReplaceUpwardsMovesOnBeforeTheInsertedText) {
    Document doc;
    doc.AddNormalText("x x");
    doc.SetCaret({0, 3});
    ScriptedDialogs messages;
    FindReplace dialogs(doc, messages);
    dialogs.Replace().findText = "x";
    dialogs.Replace().replaceText = "<x>";
    dialogs.Replace().options.down = false;
    // Searching upwards from the caret at {0,3} selects the second x, {0,2}-{0,3}.
    ASSERT_TRUE(dialogs.ReplaceDialogFind());
    // The upward search then continues from before the inserted "<x>", so the x at column 3 inside
    // it is skipped and {0,0}-{0,1} is selected.
    EXPECT_TRUE(dialogs.ReplaceDialogReplace());
    EXPECT_EQ("x <x>", doc.Paragraphs()[0].Text());
    EXPECT_EQ((Selection{{0, 0}, {0, 1}}), doc.GetSelection());  // not the x just inserted
    EXPECT_TRUE(dialogs.ReplaceDialogReplace());
    EXPECT_EQ("<x> <x>", doc.Paragraphs()[0].Text());
    EXPECT_EQ(std::vector<std::string>{"String not found"}, Shown(messages));
}

TEST(FindReplace, ReplaceAllGoesFromTheCaretWithoutWrapping) {
    struct Row {
        const char* name;
        DialogOptions options;
        Selection selection;
        const char* find;
        const char* replace;
        std::vector<std::string> expected;
        int count;
    };
    // DialogOptions initialisers read like SearchOptions: {true} is match case, {false, false} is
    // upwards.
    const Row rows[] = {
        {"downwards from the caret", {}, {{0, 2}, {0, 2}}, "x", "yy", {"x yy", "yy-yy"}, 3},
        {"selection counts first", {}, {{0, 0}, {0, 1}}, "x", "y", {"y y", "y-y"}, 4},
        {"any case", {}, {{0, 0}, {0, 0}}, "X", "z", {"z z", "z-z"}, 4},
        {"match case finds none", {true}, {{0, 0}, {0, 0}}, "X", "z", {"x x", "x-x"}, 0},
        {"upwards from the caret", {false, false}, {{1, 1}, {1, 1}}, "x", "ab", {"ab ab", "ab-x"}, 3},
        {"upwards, replacement holds the text",
         {false, false},
         {{1, 3}, {1, 3}},
         "x",
         "<x>",
         {"<x> <x>", "<x>-<x>"},
         4},
        {"downwards, replacement holds the text", {}, {{0, 0}, {0, 0}}, "x", "xx", {"xx xx", "xx-xx"}, 4},
        {"deleting", {}, {{0, 0}, {0, 0}}, "x", "", {" ", "-"}, 4},
    };
    // The caret at {0,2} lies after the first x, so downwards only the x at {0,2}, {1,0} and {1,2}
    // change, giving 3; upwards from {1,1} the x at {1,2} stays. Inserted text holding the find
    // text ("<x>", "xx") is not searched again, so those rows stay at 4.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Document doc;
        doc.AddNormalText("x x");
        doc.AddNormalText("x-x");
        doc.Select(row.selection.anchor, row.selection.caret);
        ScriptedDialogs messages;
        FindReplace dialogs(doc, messages);
        dialogs.Replace().findText = row.find;
        dialogs.Replace().replaceText = row.replace;
        dialogs.Replace().options = row.options;
        // The return value is the number of replacements made.
        EXPECT_EQ(row.count, dialogs.ReplaceDialogReplaceAll());
        EXPECT_EQ(row.expected, Lines(doc));
        // The count message is shown even when it is 0.
        EXPECT_EQ(std::vector<std::string>{"Search and Replace: There were " + std::to_string(row.count) +
                                           " replacements made."},
                  Shown(messages));
        // One undo step takes back the whole replace-all.
        if (row.count > 0) doc.Undo();
        // With a count of 0 nothing changed, so the original lines are expected without an Undo.
        EXPECT_EQ((std::vector<std::string>{"x x", "x-x"}), Lines(doc));
    }
}

}  // namespace
}  // namespace tabulo
