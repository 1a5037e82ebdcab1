#pragma once

#include <optional>
#include <string>

#include "app/ProgramWindows.h"
#include "document/PlainTextStream.h"
#include "engine/ListSettings.h"
#include "engine/OutputDocument.h"
#include "engine/RunServices.h"
#include "engine/RunState.h"
#include "export/DataFormat.h"
#include "platform/Locale.h"

namespace tabulo {

// One run as it is started: what it lists and the settings it lists with, copied from the
// windows at that moment, so the windows may change while a worker thread runs it.
struct RunRequest {
    ListSettings settings;
    std::string startFolder;                 // a listing: the folder, an absolute path
    std::optional<std::string> catalogPath;  // a catalog import instead of a listing
    Locale locale;
};

// How a run ended, for the window to report once it is over.
struct RunOutcome {
    bool started = false;   // false: another run was in progress on the same RunState
    bool aborted = false;   // AbortRequested stopped it; the list still got its closing lines
    bool refused = false;   // a catalog of the old format: show OldFormatMessage()
    bool htmlList = false;  // an HTML list was completed: offer to open it in the browser
    std::string error;      // the message of the error that ended it, or empty
};

// The start folder a path names: absolute, without a final "/" (the root keeps it). `problem`
// says why it cannot be listed ("No such file or directory", "Not a folder"), or is empty.
struct StartFolder {
    std::string path;
    std::string problem;
};
StartFolder CheckStartFolder(const std::string& path);

// The OK action (btnOKClick): the mode model fixes the pattern (simple mode makes it from the
// Include boxes), then the settings are copied for a listing of `startFolder`.
RunRequest PrepareListing(ProgramWindows& program, std::string startFolder, Locale locale);

// Where a catalog import was asked for: the menu command takes the pattern box (made from the
// Include boxes in simple mode); "-i" on the command line makes it from the Include boxes in
// either mode.
enum class ImportFrom { Menu, CommandLine };
RunRequest PrepareCatalogImport(ProgramWindows& program, std::string catalogPath, ImportFrom from, Locale locale);

// Runs a request on the calling thread into `document`, which the run empties first: the font of
// the listing styles, then the listing or the import with the real metadata readers and archive
// lister. Status texts and counts go to `observer`; `state` carries the counters and the abort
// flag, which the caller clears before it starts a run and may set at any time from any thread.
RunOutcome ExecuteRun(const RunRequest& request, RunState& state, OutputDocument& document, RunObserver& observer);

// Runs a request as ExecuteRun does, but writes the list into `sink` in a data format (CSV, JSON,
// NDJSON or the HTML report) instead of the document; the caller flushes the sink.
RunOutcome ExecuteDataRun(const RunRequest& request, const DataOptions& options, RunState& state, ByteSink& sink,
                          RunObserver& observer);

}  // namespace tabulo
