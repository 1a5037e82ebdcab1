/*
 * Streams a list into one HTML page built around a template. Begin copies the template up to the
 * data marker, putting the escaped title in place of the title marker, and opens a JSON object
 * inside a script element. Folder, Entry and Member then append folder records and rows to that
 * object's single "rows" array, and End closes it, adds the outcome and copies the rest of the
 * template. Each row refers to a folder record by its index, and an archive's members get a folder
 * record of their own. Text collects in text_ and goes to the sink once it reaches 64 KiB; Begin
 * and End always write it out.
 */
#include "export/ReportWriter.h"

#include <algorithm>

#include "export/JsonText.h"
#include "export/JsonWriter.h"
#include "platform/Utf8.h"

namespace tabulo {

namespace {

// How the page sorts and shows a column.
std::string_view ColumnKind(Token token) {
    // The page sorts sizes as byte counts, NUMB as a plain number and all four date and time
    // tokens as times; every other column is text.
    switch (token) {
        case Token::SIZE:
        case Token::DUSG:
            return "bytes";
        case Token::NUMB:
            return "number";
        case Token::DATE:
        case Token::TIME:
        case Token::CTIM:
        case Token::ATIM:
            return "time";
        default:
            return "text";
    }
}

}  // namespace

ReportWriter::ReportWriter(ByteSink& sink, const DataOptions& options, std::vector<Token> columns)
    : sink_(sink), options_(options), columns_(std::move(columns)) {
    // Every row has a name to show, search and click, whatever the pattern holds.
    columns_.erase(std::remove(columns_.begin(), columns_.end(), Token::NAME), columns_.end());
    // NAME is removed wherever it stands and then put first, so it appears exactly once: [SIZE,
    // NAME, DATE] becomes [NAME, SIZE, DATE].
    columns_.insert(columns_.begin(), Token::NAME);
}

std::uint64_t ReportWriter::TokensWanted() const {
    // The writer asks only for its own columns, so the record printer fills no other token.
    return TokenMask(columns_);
}

void ReportWriter::Write(bool always) {
    // 1u << 16 is 65536 bytes; below that, unless writing is forced, the text stays buffered.
    if (!always && text_.size() < (1u << 16)) return;
    sink_.Write(text_);
    text_.clear();
}

void ReportWriter::Begin(const ListHeader& header) {
    const std::string_view page = kReportTemplate;
    // The title replaces the title marker, the JSON goes where the data marker stands, and the
    // page text between the two markers is copied unchanged.
    const std::size_t title = page.find(kReportTitleMarker);
    const std::size_t data = page.find(kReportDataMarker);
    text_.append(page.substr(0, title));
    // The title is made valid UTF-8 before HTML escaping, because it is page text; the JSON below
    // holds its own copy as a string.
    utf8::AppendHtmlEscaped(text_, data::ValidUtf8(header.title));
    text_.append(page.substr(title + kReportTitleMarker.size(), data - title - kReportTitleMarker.size()));

    text_ += "<script type=\"application/json\" id=\"tabulo-data\">{";
    data::JsonMembers m(text_, true);
    m.Integer("tabulo_report", 1);
    m.String("title", header.title);
    m.String("start", header.start);
    m.String("created", data::IsoTime(header.created, options_.utc));
    m.Integer("created_epoch", header.created);
    if (!options_.generator.empty()) m.String("generator", options_.generator);
    // Each column is written as a two-element array: its column name, then its kind from
    // ColumnKind.
    std::string& columns = m.Key("columns");
    columns += '[';
    data::JsonMembers items(columns, true);
    for (const Token token : columns_) {
        std::string& item = items.Item();
        item += '[';
        data::AppendJsonString(item, TokenColumn(token), true);
        item += ',';
        data::AppendJsonString(item, ColumnKind(token), true);
        item += ']';
    }
    columns += ']';
    // The rows array is left open for Folder, Row, Entry and End to append to.
    text_ += ",\"rows\":[\n";
    Write(true);
}

void ReportWriter::Folder(const FolderRecord& folder) {
    // Only the very first folder record has no comma before it; every later folder record and
    // every row starts with one.
    if (folders_ > 0) text_ += ",\n";
    text_ += '{';
    data::JsonMembers m(text_, true);
    m.String("p", folder.path);
    m.Integer("n", folder.files);
    m.Integer("s", folder.size);
    if (!folder.error.empty()) m.String("e", folder.error);
    text_ += '}';
    // folder_ is the index that the rows which follow refer to. Archive records made in Entry take
    // indices too, so the indices count every folder record, not only the walked folders.
    folder_ = folders_++;
    Write(false);
}

void ReportWriter::Row(const EntryRecord& entry, long folder) {
    text_ += ",\n[";
    // A row starts with the index of its folder record, followed by one value per column, in the
    // order of columns_.
    text_ += std::to_string(folder);
    for (const Token token : columns_) {
        text_ += ',';
        const DataValue& value = entry.values[static_cast<std::size_t>(token)];
        switch (value.kind) {
            case DataValue::Kind::Text:
                data::AppendJsonString(text_, value.text, true);
                break;
            case DataValue::Kind::Integer:
            // Times go out as seconds since 1970, just like integers; the page tells them apart by
            // the column's kind.
            case DataValue::Kind::Time:
                text_ += std::to_string(value.number);
                break;
            case DataValue::Kind::None:
                text_ += "null";
                break;
        }
    }
    text_ += ']';
    Write(false);
}

void ReportWriter::Entry(const EntryRecord& entry) {
    Row(entry, folder_);
    // The reset means only an archive's members ever refer to an archive folder record.
    archiveFolder_ = -1;
    if (!entry.item->Members) return;
    // An archive's members are shown as the entries of a folder of their own, beside the archive.
    std::int64_t size = 0;
    // The archive record's size is the sum of its members' sizes, and "a":1 marks the record as an
    // archive.
    for (const TFileItem& member : *entry.item->Members)
        size += member.Size;
    text_ += ",\n{";
    data::JsonMembers m(text_, true);
    m.String("p", entry.path);
    m.Integer("n", static_cast<std::int64_t>(entry.item->Members->size()));
    m.Integer("s", size);
    m.Integer("a", 1);
    text_ += '}';
    // The index is taken after the archive's own row, so the members refer to a record that
    // follows the archive in the array.
    archiveFolder_ = folders_++;
}

void ReportWriter::Member(const EntryRecord&, const EntryRecord& member) {
    Row(member, archiveFolder_);
}

void ReportWriter::End(const ListOutcome& outcome) {
    // This closes the rows array; the outcome follows as further members of the same object.
    text_ += "],";
    AppendOutcomeJson(text_, outcome, true);
    text_ += "}</script>";
    const std::string_view page = kReportTemplate;
    // The rest of the page starts right after the data marker.
    text_.append(page.substr(page.find(kReportDataMarker) + kReportDataMarker.size()));
    Write(true);
}

}  // namespace tabulo
