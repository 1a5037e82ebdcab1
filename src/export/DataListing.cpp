/*
 * Runs a directory walk or a catalog import and writes what it finds as a data list rather than a
 * text document. WriteData does the wiring both share: the walk settings, an observer that also
 * informs the RecordPrinter, the writer for the format, the header, and then the run itself
 * against a NoDocument. The writer's End follows the run, with totals and a status built from the
 * run's result, so aborted and failed runs still end their lists.
 */
#include "export/DataListing.h"

#include <ctime>
#include <memory>

#include "export/CsvWriter.h"
#include "export/JsonWriter.h"
#include "export/RecordPrinter.h"
#include "export/ReportWriter.h"

namespace tabulo {

namespace {

// A document that keeps nothing: the text list's own lines are not part of a data list.
class NoDocument : public OutputDocument {
  public:
    void AppendParagraph(std::string_view, int) override {}
    void Clear() override {}
};

// Passes the run's reports on to the caller's observer and tells the printer which folders could
// not be read.
class DataObserver : public RunObserver {
  public:
    DataObserver(RunObserver& next) : next_(next) {}
    void SetPrinter(RecordPrinter* printer) { printer_ = printer; }

    void SetStatusPanel(int panel, std::string_view text) override { next_.SetStatusPanel(panel, text); }
    void SetDirLabel(std::string_view path) override { next_.SetDirLabel(path); }
    // An unreadable folder goes to the printer first, when one is set, so it appears in the
    // outcome's unreadable list. It is then still passed on to the caller's observer.
    void FolderUnreadable(std::string_view folder, int error) override {
        if (printer_) printer_->FolderUnreadable(folder, error);
        next_.FolderUnreadable(folder, error);
    }
    void FileUnreadable(std::string_view path, std::string_view reason) override { next_.FileUnreadable(path, reason); }
    void SetCaption(std::string_view caption) override { next_.SetCaption(caption); }
    void ShowStatusWindow(std::string_view label) override { next_.ShowStatusWindow(label); }
    void CloseStatusWindow() override { next_.CloseStatusWindow(); }
    void SetBusyCursor(bool busy) override { next_.SetBusyCursor(busy); }
    void ProcessMessages(RunState& state) override { next_.ProcessMessages(state); }

  private:
    RunObserver& next_;
    RecordPrinter* printer_ = nullptr;
};

// The settings a data run walks with: a plain list (no HTML page, no delimited joints), and the
// files of every folder also when only folders are written.
ListSettings WalkSettings(const ListSettings& settings) {
    ListSettings walk = settings;
    walk.rbNormal = true;
    walk.rbHTML = walk.rbSDV = false;
    // FoldersOnly is turned off for the walk so that every folder's files are still read and
    // counted. The printer is told the original FoldersOnly separately, and writers read it from
    // the untouched settings in the header.
    walk.ListOptions.FoldersOnly = false;
    walk.ListOptions.TreeViewMode = false;
    walk.ArchiveOptions.TreeViewMode = false;
    return walk;
}

std::unique_ptr<RecordWriter> MakeWriter(ByteSink& sink, const DataOptions& options, std::vector<Token> columns) {
    switch (options.format) {
        case DataFormat::Csv:
            return std::make_unique<CsvWriter>(sink, options, std::move(columns));
        case DataFormat::Report:
            return std::make_unique<ReportWriter>(sink, options, std::move(columns));
        // Json and Ndjson both go to JsonWriter, which tells them apart by options.format. Only
        // the CSV and report writers take the column list.
        default:
            return std::make_unique<JsonWriter>(sink, options);
    }
}

// One data run: the printer and writer, wired to the walk or the import that `run` starts.
template <typename Result, typename Run>
Result WriteData(const ListSettings& settings, RunState& state, ByteSink& sink, const DataOptions& options,
                 const ListingServices& services, std::string title, std::string start, Run run) {
    const ListSettings walk = WalkSettings(settings);
    RunObserver silent;
    DataObserver observer(services.observer ? *services.observer : silent);
    ListingServices routed = services;
    routed.observer = &observer;
    ResolvedServices s(routed);

    // The columns come from the caller's active pattern, not from the walk copy, with its line
    // breaks expanded first. The same list goes to the writer and to the header.
    const std::vector<Token> columns = PatternColumns(ExpandLineBreaks(settings.ActivePattern));
    const std::unique_ptr<RecordWriter> writer = MakeWriter(sink, options, columns);
    RecordPrinter printer(walk, state, s.Locale(), s.ShortNames(), s.AutoComments(), s.Year(), *writer,
                          settings.ListOptions.FoldersOnly);
    observer.SetPrinter(&printer);

    ListHeader header;
    header.title = std::move(title);
    header.start = std::move(start);
    // A non-zero options.now fixes the creation time; 0 takes the current clock.
    header.created = options.now != 0 ? options.now : static_cast<std::int64_t>(std::time(nullptr));
    header.columns = columns;
    // The header points at the caller's settings, not the walk copy, so the JSON settings and the
    // CSV folders-only check reflect what was asked for.
    header.settings = &settings;
    writer->Begin(header);

    NoDocument document;
    const Result result = run(walk, s, document, printer);

    ListOutcome outcome;
    // An error outranks an abort, so a run with both is reported as failed. With neither, the
    // status stays at its default.
    if (!result.error.empty()) {
        outcome.status = ListOutcome::Status::Failed;
        outcome.error = result.error;
    } else if (result.aborted) {
        outcome.status = ListOutcome::Status::Interrupted;
    }
    outcome.unreadable = printer.Unreadable();
    outcome.folders = printer.FoldersWritten();
    // The file count and total size come from the run state. The folder, member and
    // unreadable-folder figures come from what the printer wrote.
    outcome.files = state.FileCount;
    outcome.size = state.TotalSize;
    outcome.members = printer.MembersWritten();
    writer->End(outcome);
    return result;
}

}  // namespace

RunResult WriteDataList(const ListSettings& settings, RunState& state, ByteSink& sink, const DataOptions& options,
                        const ListingServices& services) {
    return WriteData<RunResult>(
        settings, state, sink, options, services, "Directory of " + state.StartDir, state.StartDir,
        [&](const ListSettings& walk, ResolvedServices& s, OutputDocument& document, RecordPrinter& printer) {
            ListingRun run(walk, state, document, s.Locale(), s.Volumes(), s.Observer(), printer, s.AutoComments(),
                           s.Archives());
            return run.Execute();
        });
}

ImportResult WriteCatalogData(const ListSettings& settings, RunState& state, ByteSink& sink, const DataOptions& options,
                              const ListingServices& services, const std::string& catalogPath) {
    return WriteData<ImportResult>(
        settings, state, sink, options, services, "Catalog " + catalogPath, catalogPath,
        [&](const ListSettings& walk, ResolvedServices& s, OutputDocument& document, RecordPrinter& printer) {
            CatalogImport import(walk, state, document, s.Locale(), s.Observer(), printer);
            ImportResult result = import.ImportVaultixCatalog(catalogPath);
            // A refused catalog lists nothing; its outcome says why.
            if (result.refused && result.error.empty()) result.error = OldFormatMessage().text;
            return result;
        });
}

}  // namespace tabulo
