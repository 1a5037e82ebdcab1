#pragma once

#include <string>
#include <vector>

#include "document/PlainTextStream.h"
#include "export/DataFormat.h"
#include "export/RecordWriter.h"

namespace tabulo {

// Writes a list as CSV (RFC 4180): a header row of column names, then one row per entry and per
// archive member: "path", then the pattern's columns. Sizes are plain integers, times ISO 8601,
// cells of values an entry does not have are empty. A list of folders only has one row per folder
// with its path, name and the size of its files.
class CsvWriter : public RecordWriter {
  public:
    CsvWriter(ByteSink& sink, const DataOptions& options, std::vector<Token> columns);

    std::uint64_t TokensWanted() const override;
    void Begin(const ListHeader& header) override;
    void Folder(const FolderRecord& folder) override;
    void Entry(const EntryRecord& entry) override;
    void Member(const EntryRecord& archive, const EntryRecord& member) override;
    void End(const ListOutcome& outcome) override;

  private:
    void Row(const EntryRecord& entry);

    ByteSink& sink_;
    DataOptions options_;
    std::vector<Token> columns_;
    bool foldersOnly_ = false;
    std::string row_;
};

}  // namespace tabulo
