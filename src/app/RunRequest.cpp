/*
 * Prepares runs from the windows and executes them. CheckStartFolder normalises and checks a
 * listing's folder. The Prepare functions let the mode model settle the pattern, then copy the
 * main window's settings into a RunRequest. The Execute functions build the per-run readers, pass
 * the request to the listing or the catalog import, and fold its result into a RunOutcome.
 */
#include "app/RunRequest.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "catalog/CatalogImport.h"
#include "export/DataListing.h"
#include "format/Listing.h"
#include "metadata/ArchiveMembers.h"
#include "metadata/AutoComments.h"

namespace tabulo {

StartFolder CheckStartFolder(const std::string& path) {
    StartFolder folder;
    // Resolved against the current directory and normalised without touching the disk:
    // "docs/../pics/" from /home/ann becomes "/home/ann/pics/", then the loop drops the final "/";
    // "/" alone is kept.
    folder.path = std::filesystem::absolute(path).lexically_normal().string();
    while (folder.path.size() > 1 && folder.path.back() == '/')
        folder.path.pop_back();
    struct stat st {};
    // stat follows symbolic links, so a link to a folder passes; a failure's errno text becomes
    // the problem.
    if (::stat(folder.path.c_str(), &st) != 0)
        folder.problem = std::strerror(errno);
    else if (!S_ISDIR(st.st_mode))
        folder.problem = "Not a folder";
    return folder;
}

RunRequest PrepareListing(ProgramWindows& program, std::string startFolder, Locale locale) {
    // The mode model settles the pattern before the settings are copied, so the request carries
    // that pattern.
    program.mode.PrepareRun();
    return {program.main.Settings(), std::move(startFolder), std::nullopt, std::move(locale)};
}

RunRequest PrepareCatalogImport(ProgramWindows& program, std::string catalogPath, ImportFrom from, Locale locale) {
    // From the command line the pattern is rebuilt from the Include boxes in either mode; from the
    // menu, PrepareRun alone decides it.
    if (from == ImportFrom::CommandLine) program.mode.SetPatternText(program.mode.MakePattern());
    program.mode.PrepareRun();
    return {program.main.Settings(), {}, std::move(catalogPath), std::move(locale)};
}

namespace {

// The services of one run: the metadata readers and the archive lister of this run only; what
// they cannot read they name to the observer.
struct RunReaders {
    // services points at this object's own readers and at the request's locale, so it stays valid
    // only while both live.
    RunReaders(const RunRequest& request, RunObserver& observer) : autoComments(&observer), archives(&observer) {
        services.locale = &request.locale;
        services.observer = &observer;
        services.autoComments = &autoComments;
        services.archives = &archives;
    }
    FileAutoComments autoComments;
    LibArchiveLister archives;
    ListingServices services;
};

}  // namespace

RunOutcome ExecuteRun(const RunRequest& request, RunState& state, OutputDocument& document, RunObserver& observer) {
    const RunReaders readers(request, observer);
    // The font is set before either branch, so an import gets the listing styles too.
    ListingRun::ApplyListingFont(request.settings, document);
    RunOutcome outcome;
    if (request.catalogPath) {
        const ImportResult result =
            ImportCatalog(request.settings, state, document, readers.services, *request.catalogPath);
        // htmlList is always false for an import, so only a listing offers the browser.
        outcome = {result.started, result.aborted, result.refused, false, result.error};
    } else {
        // A catalog's entries are not looked up on disk: only a listing has a start folder.
        state.StartDir = request.startFolder;
        const RunResult result = ListFolder(request.settings, state, document, readers.services);
        // The browser is offered for any HTML listing that started, whether it completed, was
        // aborted or ended in an error.
        outcome = {result.started, result.aborted, false, result.started && request.settings.rbHTML, result.error};
    }
    return outcome;
}

RunOutcome ExecuteDataRun(const RunRequest& request, const DataOptions& options, RunState& state, ByteSink& sink,
                          RunObserver& observer) {
    const RunReaders readers(request, observer);
    if (request.catalogPath) {
        const ImportResult result =
            WriteCatalogData(request.settings, state, sink, options, readers.services, *request.catalogPath);
        return {result.started, result.aborted, result.refused, false, result.error};
    }
    // A data run sets no font, and a listing's outcome has refused and htmlList false, since its
    // list goes to the sink.
    state.StartDir = request.startFolder;
    const RunResult result = WriteDataList(request.settings, state, sink, options, readers.services);
    return {result.started, result.aborted, false, false, result.error};
}

}  // namespace tabulo
