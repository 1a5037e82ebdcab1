#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "document/PlainTextStream.h"
#include "export/DataFormat.h"
#include "export/RecordWriter.h"

namespace tabulo {

// Writes a list as one self-contained HTML page that a browser opens offline: a folder tree with
// each folder's recursive size and file count, the selected folder's entries in a table with the
// pattern's columns, sortable by every column, and a search across the whole tree. The data is
// embedded once, as JSON in a <script> element, written as the walk goes; the page's script and
// style are inline.
class ReportWriter : public RecordWriter {
  public:
    ReportWriter(ByteSink& sink, const DataOptions& options, std::vector<Token> columns);

    std::uint64_t TokensWanted() const override;
    void Begin(const ListHeader& header) override;
    void Folder(const FolderRecord& folder) override;
    void Entry(const EntryRecord& entry) override;
    void Member(const EntryRecord& archive, const EntryRecord& member) override;
    void End(const ListOutcome& outcome) override;

  private:
    void Row(const EntryRecord& entry, long folder);
    void Write(bool always);

    ByteSink& sink_;
    DataOptions options_;
    std::vector<Token> columns_;  // the pattern's columns, the name first
    std::string text_;
    long folders_ = 0;         // folder records written
    long folder_ = -1;         // the folder whose entries come
    long archiveFolder_ = -1;  // the folder record of the archive whose members come
};

// The page the report is written into: the text before and after the marker where the data goes,
// with a marker for the title in the first part.
extern const std::string_view kReportTemplate;
inline constexpr std::string_view kReportTitleMarker = "<!--TABULO:TITLE-->";
inline constexpr std::string_view kReportDataMarker = "<!--TABULO:DATA-->";

}  // namespace tabulo
