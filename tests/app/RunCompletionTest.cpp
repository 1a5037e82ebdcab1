/*
 * Tests what happens after a run ends: ReportRunEnd turns a RunOutcome into dialogs, and
 * SaveButtonClick picks save filters. ScriptedDialogs plays the user; answers and file choices are
 * queued in advance, and each dialog shown is logged as one line giving its kind, its bracketed
 * filter or caption, its text and the answer. Each row gives an outcome and the queued answers,
 * then expects both the log and the paths handed to the open callback.
 */
#include "app/RunCompletion.h"

#include <gtest/gtest.h>

#include "platform/ScriptedDialogs.h"
#include "support/TempTree.h"

namespace tabulo {
namespace {

using Lines = std::vector<std::string>;

// started is always true here; an empty error means the run reported none.
RunOutcome Outcome(bool refused, bool htmlList, std::string error = {}) {
    RunOutcome outcome;
    outcome.started = true;
    outcome.refused = refused;
    outcome.htmlList = htmlList;
    outcome.error = std::move(error);
    return outcome;
}

TEST(RunCompletion, TheWindowReportsTheEndOfARunInOrder) {
    test::TempTree tree;
    const std::string page = tree.Path("page.html");
    const std::string question = "question yes/no [] Do you want to open the page in your browser?";
    // The same HTML advanced settings go to every row. The first row still shows no dialog, so the
    // outcome's htmlList flag decides whether the browser question is asked.
    ListSettings html;
    html.AdvancedMode = true;
    html.rbHTML = true;
    html.rbNormal = false;
    struct Row {
        const char* name;
        RunOutcome outcome;
        std::vector<DialogAnswer> answers;
        std::optional<FileChoice> file;
        Lines log;
        Lines opened;
    };
    const Row rows[] = {
        {"a plain list ends quietly", Outcome(false, false), {}, std::nullopt, {}, {}},
        {"an old catalog",
         Outcome(true, false),
         {},
         std::nullopt,
         {"information [Old catalog format] Unable to import catalog.\r\n\r\nYou can only import catalog files\r\n"
          "created with Vaultix 4.0 or later."},
         {}},
        {"an HTML list opened in the browser",
         Outcome(false, true),
         {DialogAnswer::Yes},
         FileChoice{page, 1},
         {question + " -> yes", "save [HTML file (*.html)|*.html] txt -> " + page + " (1)"},
         {page}},
        {"the browser declined", Outcome(false, true), {DialogAnswer::No}, std::nullopt, {question + " -> no"}, {}},
        {"saving cancelled",
         Outcome(false, true),
         {DialogAnswer::Yes},
         std::nullopt,
         {question + " -> yes", "save [HTML file (*.html)|*.html] txt -> cancel"},
         {}},
        {"an error after an HTML list",
         Outcome(false, true, "System Error.  Code: 5.\r\nAccess denied"),
         {DialogAnswer::No},
         std::nullopt,
         {question + " -> no", "error [] System Error.  Code: 5.\r\nAccess denied"},
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Document document;
        // A lone "\r" in the text; the saved page is checked at the end to hold "\r\n".
        document.AddNormalText("<html>\r</html>");
        ScriptedDialogs dialogs;
        for (DialogAnswer answer : row.answers)
            dialogs.SetNextAnswer(answer);
        // A file is queued only when the save dialog is expected, meaning an HTML list whose
        // browser question is answered Yes. In "saving cancelled" the queued nullopt is logged as
        // cancel.
        if (row.outcome.htmlList && !row.answers.empty() && row.answers[0] == DialogAnswer::Yes) {
            dialogs.SetNextFile(row.file);
        }
        Lines opened;
        // The callback records each page it is asked to open, without opening anything.
        ReportRunEnd(row.outcome, html, document, dialogs, [&opened](const std::string& p) { opened.push_back(p); });
        EXPECT_EQ(row.log, dialogs.Log());
        EXPECT_EQ(row.opened, opened);
        EXPECT_EQ(0, dialogs.Unexpected());
    }
    // Only the "opened in the browser" row chose this path, so the file holds the document from
    // that row.
    EXPECT_EQ("<html>\r\n</html>", test::ReadFile(page));
}

TEST(RunCompletion, SaveOffersTheFiltersOfTheModeAndFormatInForce) {
    ProgramWindows program(nullptr);
    program.StartUp();
    Document document;
    ScriptedDialogs dialogs;
    // Both saves are cancelled; only the filters offered matter.
    dialogs.SetNextFile(std::nullopt);
    dialogs.SetNextFile(std::nullopt);
    // With factory settings in simple mode, Text and RTF are offered.
    SaveButtonClick(program, document, dialogs);
    program.advanced.SelectFormat(PatternFormat::Delimited);
    program.mode.SetAdvancedMode();
    // Delimited in advanced mode narrows the offer to SDV.
    SaveButtonClick(program, document, dialogs);
    EXPECT_EQ((Lines{"save [Text file (*.txt)|*.txt|Rich text format (*.rtf)|*.rtf] txt -> cancel",
                     "save [SDV file (*.sdv)|*.sdv] txt -> cancel"}),
              dialogs.Log());
}

}  // namespace
}  // namespace tabulo
