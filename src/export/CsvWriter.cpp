/*
 * Writes a list as CSV through the RecordWriter calls. Begin emits the optional byte order mark
 * and the header row. After that, Entry, Member and, in a folders-only list, Folder each become
 * one row built by Row. Every row is assembled in the reused row_ buffer, handed to the sink whole
 * and then cleared, so the sink only ever sees complete lines. Begin must come first, because it
 * reads through header.settings the folders-only flag that Folder checks.
 */
#include "export/CsvWriter.h"

#include "export/DataText.h"

namespace tabulo {

CsvWriter::CsvWriter(ByteSink& sink, const DataOptions& options, std::vector<Token> columns)
    : sink_(sink), options_(options), columns_(std::move(columns)) {}

std::uint64_t CsvWriter::TokensWanted() const {
    return TokenMask(columns_);
}

void CsvWriter::Begin(const ListHeader& header) {
    foldersOnly_ = header.settings->ListOptions.FoldersOnly;
    if (options_.bom) row_ += "\xEF\xBB\xBF";
    data::AppendCsvField(row_, "path", options_.separator);
    for (const Token token : columns_) {
        row_ += options_.separator;
        data::AppendCsvField(row_, TokenColumn(token), options_.separator);
    }
    row_ += options_.crlf ? "\r\n" : "\n";
    sink_.Write(row_);
    row_.clear();
}

void CsvWriter::Row(const EntryRecord& entry) {
    data::AppendCsvField(row_, entry.path, options_.separator);
    for (const Token token : columns_) {
        row_ += options_.separator;
        // Values are indexed by the token's number, so entry.values must have a slot for every
        // token in columns_. A None value writes nothing, which leaves an empty cell between two
        // separators.
        const DataValue& value = entry.values[static_cast<std::size_t>(token)];
        switch (value.kind) {
            case DataValue::Kind::Text:
                data::AppendCsvField(row_, value.text, options_.separator);
                break;
            case DataValue::Kind::Integer:
                data::AppendCsvField(row_, std::to_string(value.number), options_.separator);
                break;
            case DataValue::Kind::Time:
                data::AppendCsvField(row_, data::IsoTime(value.number, options_.utc), options_.separator);
                break;
            case DataValue::Kind::None:
                break;
        }
    }
    row_ += options_.crlf ? "\r\n" : "\n";
    sink_.Write(row_);
    row_.clear();
}

void CsvWriter::Folder(const FolderRecord& folder) {
    if (!foldersOnly_) return;
    EntryRecord row;
    row.path = folder.path;
    // The name is the text after the last slash or backslash: D:\music\live gives live, and a path
    // with neither is its own name.
    const auto slash = folder.path.find_last_of("/\\");
    row.values[static_cast<std::size_t>(Token::NAME)] = {
        DataValue::Kind::Text, slash == std::string::npos ? folder.path : folder.path.substr(slash + 1), 0};
    row.values[static_cast<std::size_t>(Token::SIZE)] = {DataValue::Kind::Integer, {}, folder.size};
    Row(row);
}

void CsvWriter::Entry(const EntryRecord& entry) {
    Row(entry);
}

void CsvWriter::Member(const EntryRecord&, const EntryRecord& member) {
    Row(member);
}

void CsvWriter::End(const ListOutcome&) {}

}  // namespace tabulo
