#pragma once

#include <functional>
#include <string>

#include "app/ProgramWindows.h"
#include "app/RunRequest.h"
#include "document/Document.h"
#include "document/SaveFile.h"
#include "platform/UserDialogs.h"

namespace tabulo {

// The format a list of these settings is saved as (the save dialog's filter list).
ListFormat ListFormatOf(const ListSettings& settings);

inline constexpr std::string_view kOpenInBrowserQuestion = "Do you want to open the page in your browser?";

// Opens a saved file with the desktop's default program (xdg-open, QDesktopServices::openUrl).
using FileOpener = std::function<void(const std::string& path)>;

// What the main window does once a run has ended and the editor took its document over, in the
// program's order: the old-format refusal's message box; after an HTML list (completed, stopped
// or failed), the question "Do you want to open the page in your browser?" and on Yes the save
// interaction, then the saved file opened; last, the error that ended the run, as the program's
// general error report. `settings` are the run's own (FinishedRun::request.settings).
void ReportRunEnd(const RunOutcome& outcome, const ListSettings& settings, const Document& document,
                  UserDialogs& dialogs, const FileOpener& open);

// The "Save" tool button and File > Save: the save interaction with the filter list of the mode
// and format in force. Returns the name of the file written, or empty.
std::string SaveButtonClick(const ProgramWindows& program, const Document& document, UserDialogs& dialogs);

}  // namespace tabulo
