#include "app/RunRequest.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "catalog/CatalogImport.h"
#include "format/Listing.h"
#include "metadata/ArchiveMembers.h"
#include "metadata/AutoComments.h"

namespace tabulo {

StartFolder CheckStartFolder(const std::string& path) {
    StartFolder folder;
    folder.path = std::filesystem::absolute(path).lexically_normal().string();
    while (folder.path.size() > 1 && folder.path.back() == '/')
        folder.path.pop_back();
    struct stat st {};
    if (::stat(folder.path.c_str(), &st) != 0)
        folder.problem = std::strerror(errno);
    else if (!S_ISDIR(st.st_mode))
        folder.problem = "Not a folder";
    return folder;
}

RunRequest PrepareListing(ProgramWindows& program, std::string startFolder, Locale locale) {
    program.mode.PrepareRun();
    return {program.main.Settings(), std::move(startFolder), std::nullopt, std::move(locale)};
}

RunRequest PrepareCatalogImport(ProgramWindows& program, std::string catalogPath, ImportFrom from, Locale locale) {
    if (from == ImportFrom::CommandLine) program.mode.SetPatternText(program.mode.MakePattern());
    program.mode.PrepareRun();
    return {program.main.Settings(), {}, std::move(catalogPath), std::move(locale)};
}

RunOutcome ExecuteRun(const RunRequest& request, RunState& state, OutputDocument& document, RunObserver& observer) {
    // The metadata readers and the archive lister of this run only; what they cannot read they
    // name to the observer.
    FileAutoComments autoComments(&observer);
    LibArchiveLister archives(&observer);
    ListingServices services;
    services.locale = &request.locale;
    services.observer = &observer;
    services.autoComments = &autoComments;
    services.archives = &archives;

    ListingRun::ApplyListingFont(request.settings, document);
    RunOutcome outcome;
    if (request.catalogPath) {
        const ImportResult result = ImportCatalog(request.settings, state, document, services, *request.catalogPath);
        outcome = {result.started, result.aborted, result.refused, false, result.error};
    } else {
        // A catalog's entries are not looked up on disk: only a listing has a start folder.
        state.StartDir = request.startFolder;
        const RunResult result = ListFolder(request.settings, state, document, services);
        outcome = {result.started, result.aborted, false, result.started && request.settings.rbHTML, result.error};
    }
    return outcome;
}

}  // namespace tabulo
