/*
 * Turns a catalog file into a listing. The import first claims the run flag, then Begin empties
 * the document and counters, the header lines are skipped, and ReadEntries groups the remaining
 * lines into blocks of consecutive entries from one folder. CloseFolder hands each block to the
 * FolderPrinter, or in folders-only mode collects the folder name, and then resets the per-block
 * fields. End writes the closing status texts and releases the subfolder list, however the import
 * ended.
 */
#include "catalog/CatalogImport.h"

#include <algorithm>
#include <cstdint>

#include "catalog/CatalogFields.h"
#include "catalog/CatalogFile.h"
#include "engine/EntryOrder.h"
#include "engine/FilterMasks.h"
#include "engine/FolderWalker.h"
#include "engine/ListingRun.h"
#include "format/ListPrinter.h"
#include "format/Tokens.h"
#include "platform/TabuloError.h"
#include "platform/Utf8.h"

namespace tabulo {

namespace {

// The catalog's file name without its folder.
std::string FileNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Lines beginning with '<' are header lines, which both the loop before the entries and
// ReadEntries skip; an empty line is not one.
bool IsHeaderLine(std::string_view line) {
    return !line.empty() && line.front() == '<';
}

}  // namespace

UserMessage OldFormatMessage() {
    return {"Unable to import catalog.\r\n\r\nYou can only import catalog files\r\ncreated with Vaultix 4.0 or later.",
            "Old catalog format", MessageIcon::Information};
}

void FixCatalogPattern(ListSettings& settings, bool simpleMode) {
    if (simpleMode) {
        settings.ActivePattern =
            MakePattern(settings.IncludeSize, settings.IncludeDate, settings.IncludeTime, settings.IncludeAttr);
    }
    ListingRun::FixPattern(settings);
}

CatalogImport::CatalogImport(const ListSettings& settings, RunState& state, OutputDocument& document,
                             const Locale& locale, RunObserver& observer, FolderPrinter& printer)
    : settings_(settings), state_(state), document_(document), locale_(locale), observer_(observer), printer_(printer) {
    // A mask "*.TXT" keeps ".TXT" for exact comparison, and masks not beginning with '*' add
    // nothing, so with neither "*.*" nor such a mask PassesFilter refuses every entry.
    for (const std::string& mask : GetUserExtension(settings.Filter)) {
        if (mask == "*.*")
            allPass_ = true;
        else if (!mask.empty() && mask.front() == '*')
            extensionMasks_.push_back(mask.substr(1));
    }
}

bool CatalogImport::PassesFilter(std::string_view name) const {
    if (allPass_) return true;
    if (extensionMasks_.empty()) return false;
    const std::string extension = utf8::ToUpper(ExtensionOf(name));
    return std::find(extensionMasks_.begin(), extensionMasks_.end(), extension) != extensionMasks_.end();
}

ImportResult CatalogImport::ImportVaultixCatalog(const std::string& path) {
    ImportResult result;
    // exchange sets the flag and returns its old value, so an import started while a run is in
    // progress returns started == false without touching the state; the guard clears the flag on
    // every later exit.
    if (state_.Running.exchange(true)) return result;
    struct RunningGuard {
        RunState& state;
        ~RunningGuard() { state.Running = false; }
    } running{state_};
    result.started = true;

    const bool foldersOnly = settings_.ListOptions.FoldersOnly;
    const std::string fileName = FileNameOf(path);
    try {
        // Begin runs before the file is opened, so a file that cannot be opened still leaves the
        // document emptied; the thrown error becomes result.error and End still runs.
        Begin(fileName);
        CatalogFile file(path);
        std::string_view line;
        bool more = false;
        // When the loop stops at a line that is not a header, more is true and that line becomes
        // the first one ReadEntries handles.
        while ((more = file.NextLine(line)) && IsHeaderLine(line) && !state_.AbortRequested)
            observer_.ProcessMessages(state_);
        // A file of header lines only (or none) lists nothing.
        if (!state_.AbortRequested && more && !ReadEntries(file, line, path)) result.refused = true;
    } catch (const std::exception& e) {
        result.error = e.what();
    }
    End(foldersOnly);
    result.aborted = state_.AbortRequested;
    return result;
}

void CatalogImport::Begin(const std::string& fileName) {
    state_.FileCount = 0;
    state_.FolderCount = 0;
    // Each block stands as one folder listed on its own, so tree lines are drawn as for one.
    state_.Level = 1;
    state_.SubfolderList.emplace();
    entries_.clear();
    folderSize_ = largestSize_ = 0;
    folderFiles_ = 0;
    document_.Clear();
    observer_.SetBusyCursor(true);
    observer_.SetStatusPanel(0, "Press ESC to abort");
    observer_.SetStatusPanel(1, "Scanning " + fileName);
}

bool CatalogImport::ReadEntries(CatalogFile& file, std::string_view line, const std::string& path) {
    const OptionFlags& options = settings_.ListOptions;
    if (options.VolumeLabel) {
        std::string shown = FileNameOf(path);
        utf8::ReplaceControls(shown);
        document_.AddNormalText("Vaultix Catalog: " + (settings_.rbHTML ? utf8::HtmlEscape(shown) : shown));
    }
    bool anyEntry = false;
    auto fail = [&](const std::string& problem) {
        return TabuloError("line " + std::to_string(file.LineNumber()) + " of '" + path + "': " + problem);
    };
    // The first pass uses the line handed in; each later line is read in the increment, and an
    // abort request ends the loop before that line is handled.
    for (bool more = true; more && !state_.AbortRequested; more = file.NextLine(line)) {
        observer_.ProcessMessages(state_);
        if (IsHeaderLine(line)) continue;
        const CatalogFields fields = ExtractFields(line);
        const std::string_view folder = CatalogFolderOf(fields.path);
        // A block closes whenever the folder differs from the previous line's, so a folder whose
        // entries are not consecutive prints as two blocks; this runs before the filter, so a
        // folder whose entries are all filtered out still opens a block.
        if (!anyEntry || folder != folder_) {
            if (anyEntry) CloseFolder();
            anyEntry = true;
            folder_.assign(folder);
            firstPath_.assign(fields.path);
        }
        const std::string_view name = CatalogNameOf(fields.path);
        if (options.FoldersOnly || !PassesFilter(name)) continue;
        // Only an entry that passes the filter is checked for "KB"; the block in progress is then
        // left unprinted and End discards its entries.
        if (fields.size.find("KB") != std::string_view::npos) {
            Refuse();
            return false;
        }
        const auto size = ParseCatalogSize(fields.size);
        if (!size) throw fail("'" + std::string(fields.size) + "' is not a valid size");
        // Checked before adding: with folderSize_ at INT64_MAX - 10, an entry of 11 bytes would
        // overflow, so the import ends with an error instead.
        if (*size > INT64_MAX - folderSize_) {
            throw fail("the sizes of the folder add up to more than " + std::to_string(INT64_MAX) + " bytes");
        }
        ++state_.FileCount;
        ++folderFiles_;
        TFileItem entry =
            NewCurrentItem(std::string(name), settings_.IncludeDate ? std::string(fields.date) : std::string(), *size,
                           std::string(), 0);
        entry.Comment = fields.description;
        largestSize_ = std::max(largestSize_, *size);
        folderSize_ += *size;
        entries_.push_back(std::move(entry));
    }
    // The last block is printed here, also when an abort request ended the loop.
    if (anyEntry) CloseFolder();
    if (options.FoldersOnly) {
        SearchOnlyDirectory(settings_, state_, document_, locale_);
        // Set only after every line was read, so a folders-only import that was aborted or refused
        // reports 0 folders found.
        state_.FolderCount = static_cast<std::int32_t>(state_.SubfolderList->size());
        document_.LayOut();
    }
    return true;
}

void CatalogImport::CloseFolder() {
    const OptionFlags& options = settings_.ListOptions;
    if (options.FoldersOnly) {
        std::string name = folder_;
        if (options.LowerCase)
            name = utf8::ToLower(name);
        else if (options.UpperCase)
            name = utf8::ToUpper(name);
        state_.SubfolderList->push_back(std::move(name));
        return;
    }
    // With IgnoreEmpty, a block in which no entry passed the filter is not printed, but its
    // per-block fields are still reset below.
    if (!(options.IgnoreEmpty && folderFiles_ == 0)) {
        // The DOS-like layout prints and releases the "<DIR>" rows of each block; a catalog has
        // none, so every block gets an empty list of its own.
        if (options.DosLikeListing) state_.SubfolderList.emplace();
        printer_.PrintList(entries_, firstPath_, options, true, folderSize_, largestSize_, folderFiles_);
    }
    entries_.clear();
    folderSize_ = largestSize_ = 0;
    folderFiles_ = 0;
}

void CatalogImport::Refuse() {
    document_.AddNormalText(kOldFormatParagraph);
}

void CatalogImport::End(bool foldersOnly) {
    observer_.SetStatusPanel(1, foldersOnly ? std::to_string(state_.FolderCount) + " folders found"
                                            : std::to_string(state_.FileCount) + " files found");
    observer_.SetStatusPanel(0, "Ready");
    observer_.CloseStatusWindow();
    entries_.clear();
    folder_.clear();
    firstPath_.clear();
    state_.SubfolderList.reset();
    observer_.SetBusyCursor(false);
}

ImportResult ImportCatalog(const ListSettings& settings, RunState& state, OutputDocument& document,
                           const ListingServices& services, const std::string& path) {
    // The printer is declared before the import, which holds a reference to it, so it outlives the
    // import.
    ResolvedServices s(services);
    ListPrinter printer(settings, state, document, s.Locale(), s.ShortNames(), s.AutoComments(), s.Year());
    CatalogImport import(settings, state, document, s.Locale(), s.Observer(), printer);
    return import.ImportVaultixCatalog(path);
}

}  // namespace tabulo
