/*
 * Turns a finished run's outcome into the main window's reports, and runs the save interaction for
 * the Save button. Both paths pick the save filter through ListFormatOf. A report uses the run's
 * own settings, while the Save button uses the main window's settings in force.
 */
#include "app/RunCompletion.h"

#include "catalog/CatalogImport.h"

namespace tabulo {

// HTML is tested before delimited, so settings with both rbHTML and rbSDV set save as Html; with
// neither set the format is Normal.
ListFormat ListFormatOf(const ListSettings& settings) {
    if (settings.rbHTML) return ListFormat::Html;
    if (settings.rbSDV) return ListFormat::Delimited;
    return ListFormat::Normal;
}

void ReportRunEnd(const RunOutcome& outcome, const ListSettings& settings, const Document& document,
                  UserDialogs& dialogs, const FileOpener& open) {
    if (outcome.refused) dialogs.Show(OldFormatMessage());
    if (outcome.htmlList) {
        const UserMessage question{std::string(kOpenInBrowserQuestion), {}, MessageIcon::Question};
        if (dialogs.Ask(question, DialogButtons::YesNo, DialogAnswer::Yes) == DialogAnswer::Yes) {
            const std::string saved = SaveFile(document, settings.AdvancedMode, ListFormatOf(settings), dialogs);
            // An empty name means nothing was written, so nothing is opened; an empty opener also
            // skips the opening.
            if (!saved.empty() && open) open(saved);
        }
    }
    if (!outcome.error.empty()) dialogs.Error(outcome.error);
}

std::string SaveButtonClick(const ProgramWindows& program, const Document& document, UserDialogs& dialogs) {
    const ListSettings& settings = program.main.Settings();
    return SaveFile(document, settings.AdvancedMode, ListFormatOf(settings), dialogs);
}

}  // namespace tabulo
