#pragma once

#include <string>

#include "document/PlainTextStream.h"
#include "export/DataFormat.h"
#include "export/RecordWriter.h"

namespace tabulo {

// Writes a list as one JSON document (format version 1, docs/json-schema.json) or as NDJSON: the
// same records one per line, the list's header first and its outcome last. Both stream: a folder's
// entries go out as they come.
class JsonWriter : public RecordWriter {
  public:
    JsonWriter(ByteSink& sink, const DataOptions& options);

    std::uint64_t TokensWanted() const override;
    void Begin(const ListHeader& header) override;
    void Folder(const FolderRecord& folder) override;
    void Entry(const EntryRecord& entry) override;
    void Member(const EntryRecord& archive, const EntryRecord& member) override;
    void EntryEnd(const EntryRecord& entry) override;
    void End(const ListOutcome& outcome) override;

  private:
    void CloseFolder();
    void AppendEntryFields(const EntryRecord& entry, bool member);
    void AppendTime(std::string_view key, std::int64_t seconds);
    void Write();

    ByteSink& sink_;
    DataOptions options_;
    bool lines_;  // NDJSON
    std::string text_;
    bool folderOpen_ = false;
    bool firstFolder_ = true;
    bool firstEntry_ = true;
    bool firstMember_ = true;
};

// The JSON form of a run's settings and outcome, shared with the report.
void AppendSettingsJson(std::string& out, const ListSettings& settings, const DataOptions& options);
void AppendOutcomeJson(std::string& out, const ListOutcome& outcome, bool inScript);

// The format version written as "tabulo_json".
inline constexpr int kJsonFormatVersion = 1;

}  // namespace tabulo
