/*
 * Writes a list as one JSON document or, for Ndjson, as one JSON record per line, from the same
 * RecordWriter calls. In the document form, Begin opens the top object and its folders array, and
 * Folder closes any previous folder and opens one with an entries array. Entry then opens an entry
 * object that Member fills and EntryEnd closes, and End closes the array and appends totals and
 * outcome. In the line form, the header, each folder, each entry (with its members inside) and the
 * end record each finish with a newline. All pieces build up in text_, which Write sends to the
 * sink and clears.
 */
#include "export/JsonWriter.h"

#include "export/JsonText.h"
#include "platform/Utf8.h"

namespace tabulo {

namespace {

std::string_view SortName(SortCriterion criterion) {
    switch (criterion) {
        case SortCriterion::Name:
            return "name";
        case SortCriterion::Size:
            return "size";
        case SortCriterion::Date:
            return "date";
        case SortCriterion::Extension:
            return "extension";
        default:
            return "none";
    }
}

std::string_view TypeName(EntryType type) {
    switch (type) {
        case EntryType::Link:
            return "link";
        case EntryType::Member:
            return "member";
        case EntryType::CatalogEntry:
            return "catalog";
        default:
            return "file";
    }
}

// The caller has already written the key; this writes the bracketed array value, with JsonMembers
// adding the commas between items.
void AppendStrings(std::string& out, const std::vector<std::string>& texts) {
    out += '[';
    data::JsonMembers items(out);
    for (const std::string& text : texts)
        data::AppendJsonString(items.Item(), text);
    out += ']';
}

// A path and, when it is not valid UTF-8 (the JSON text then holds U+FFFD), its bytes in Base64.
void AppendPath(data::JsonMembers& members, std::string_view key, std::string_view path) {
    members.String(key, path);
    // A valid path gets only its key. A path with invalid bytes, whose JSON text holds U+FFFD,
    // also gets key_base64 (path_base64, for instance) with the exact bytes.
    if (!utf8::IsValid(path)) members.String(std::string(key) + "_base64", data::Base64(path));
}

}  // namespace

void AppendSettingsJson(std::string& out, const ListSettings& s, const DataOptions& options) {
    out += '{';
    data::JsonMembers m(out);
    m.String("pattern", s.ActivePattern);
    m.String("filter", s.Filter);
    // A DOS-like listing never recurses, whatever IncludeFolders says. levels is null for
    // unlimited depth, the configured count when recursing to a limit, and 0 when not recursing.
    const bool recurse = s.IncludeFolders && !s.ListOptions.DosLikeListing;
    m.Bool("recurse", recurse);
    if (recurse && s.RecurseAll)
        m.Key("levels") += "null";
    else
        m.Integer("levels", recurse ? s.Levels : 0);
    m.String("sort", SortName(s.SortCriteria));
    m.Bool("descending", s.Descending);
    m.Bool("hidden_files", s.IncludeAllFiles);
    m.Bool("archive_members", s.ListOptions.ZipContent);
    m.Bool("autocomments", s.UseAutoComments);
    m.Bool("file_times", s.UseFileTimes);
    m.Bool("folders_only", s.ListOptions.FoldersOnly);
    m.Bool("ignore_empty", s.ListOptions.IgnoreEmpty);
    m.Bool("exclusions", s.Exclusions);
    if (s.Exclusions) {
        AppendStrings(m.Key("excluded_extensions"), s.ExcludedExtensions);
        AppendStrings(m.Key("excluded_names"), s.ExcludedFileNames);
        AppendStrings(m.Key("excluded_folders"), s.ExcludedFolders);
    }
    m.Bool("utc", options.utc);
    out += '}';
}

void AppendOutcomeJson(std::string& out, const ListOutcome& outcome, bool inScript) {
    // Writes only the totals and outcome members, without the enclosing braces; the caller opens
    // the object and writes the comma before them. Key returns out itself, so totals and result
    // are the same buffer.
    data::JsonMembers top(out, inScript);
    std::string& totals = top.Key("totals");
    totals += '{';
    {
        data::JsonMembers t(totals, inScript);
        t.Integer("folders", outcome.folders);
        t.Integer("files", outcome.files);
        t.Integer("size", outcome.size);
        t.Integer("archive_members", outcome.members);
    }
    totals += '}';
    std::string& result = top.Key("outcome");
    result += '{';
    {
        data::JsonMembers o(result, inScript);
        o.String("status", outcome.status == ListOutcome::Status::Complete      ? "complete"
                           : outcome.status == ListOutcome::Status::Interrupted ? "interrupted"
                                                                                : "failed");
        if (!outcome.error.empty()) o.String("error", outcome.error);
        std::string& list = o.Key("unreadable_folders");
        list += '[';
        data::JsonMembers items(list, inScript);
        for (const auto& [path, reason] : outcome.unreadable) {
            std::string& item = items.Item();
            item += '{';
            data::JsonMembers folder(item, inScript);
            AppendPath(folder, "path", path);
            folder.String("reason", reason);
            item += '}';
        }
        list += ']';
    }
    result += '}';
}

JsonWriter::JsonWriter(ByteSink& sink, const DataOptions& options)
    : sink_(sink), options_(options), lines_(options.format == DataFormat::Ndjson) {}

std::uint64_t JsonWriter::TokensWanted() const {
    // Every metadata value under its column name; the file-system facts are written from the entry.
    return ContentsTokens();
}

void JsonWriter::Write() {
    sink_.Write(text_);
    text_.clear();
}

void JsonWriter::Begin(const ListHeader& header) {
    text_ += '{';
    data::JsonMembers m(text_);
    m.Integer("tabulo_json", kJsonFormatVersion);
    if (lines_) m.String("record", "list");
    if (!options_.generator.empty()) m.String("generator", options_.generator);
    m.String("created", data::IsoTime(header.created, options_.utc));
    m.String("title", header.title);
    AppendPath(m, "start", header.start);
    AppendSettingsJson(m.Key("settings"), *header.settings, options_);
    std::string& columns = m.Key("columns");
    columns += '[';
    data::JsonMembers items(columns);
    for (const Token token : header.columns)
        data::AppendJsonString(items.Item(), TokenColumn(token));
    columns += ']';
    // In the line form, the header is a complete record. In the document form, the top object
    // stays open with the folders array started, for Folder and End to continue.
    text_ += lines_ ? "}\n" : ",\"folders\":[";
    Write();
}

void JsonWriter::CloseFolder() {
    // Only the document form has an entries array and a folder object to close; a line-form folder
    // record is already complete.
    if (folderOpen_ && !lines_) text_ += "]}";
    folderOpen_ = false;
}

void JsonWriter::Folder(const FolderRecord& folder) {
    CloseFolder();
    if (!lines_ && !firstFolder_) text_ += ',';
    firstFolder_ = false;
    text_ += '{';
    data::JsonMembers m(text_);
    if (lines_) m.String("record", "folder");
    AppendPath(m, "path", folder.path);
    m.Integer("files", folder.files);
    m.Integer("size", folder.size);
    if (!folder.error.empty()) m.String("error", folder.error);
    text_ += lines_ ? "}\n" : ",\"entries\":[";
    folderOpen_ = true;
    firstEntry_ = true;
    Write();
}

void JsonWriter::AppendTime(std::string_view key, std::int64_t seconds) {
    // Each time goes in as an ISO string when it can be represented, always followed by key_epoch
    // with the raw seconds, for example mtime and mtime_epoch. The leading comma relies on name
    // always being written first.
    if (seconds == kNoTime) return;
    const std::string iso = data::IsoTime(seconds, options_.utc);
    if (!iso.empty()) {
        text_ += ",\"";
        text_ += key;
        text_ += "\":";
        data::AppendJsonString(text_, iso);
    }
    text_ += ",\"";
    text_ += key;
    text_ += "_epoch\":" + std::to_string(seconds);
}

void JsonWriter::AppendEntryFields(const EntryRecord& entry, bool member) {
    const TFileItem& item = *entry.item;
    text_ += '{';
    data::JsonMembers m(text_);
    if (lines_ && !member) m.String("record", "entry");
    m.String("name", entry.name);
    // A member uses its path inside the archive, or its name when that path is empty. Other
    // entries use their full path.
    AppendPath(m, "path",
               member ? std::string_view(item.MemberPath.empty() ? entry.name : item.MemberPath)
                      : std::string_view(entry.path));
    m.String("type", TypeName(entry.type));
    m.Integer("size", item.Size);
    if (entry.allocated >= 0) m.Integer("allocated", entry.allocated);
    // Catalog entries carry the catalog's date text instead of file-system times.
    if (entry.type == EntryType::CatalogEntry) {
        if (!item.Date.empty()) m.String("date", item.Date);
    } else {
        AppendTime("mtime", item.Times.modified);
        AppendTime("ctime", item.Times.changed);
        AppendTime("atime", item.Times.accessed);
        AppendTime("birthtime", item.Times.created);
    }
    if (!member && entry.type != EntryType::CatalogEntry) m.Integer("attributes", item.Attr);
    if (entry.type == EntryType::Link) m.String("link_target", entry.linkTarget);
    bool anyMetadata = false;
    for (std::size_t t = 0; t < kTokenCount; ++t) {
        const DataValue& value = entry.values[t];
        // Only text values of tokens read from file contents go into metadata, keyed by column
        // name. The object is opened on the first such value, so an entry without any gets no
        // metadata key.
        if (kTokens[t].source != TokenSource::Contents || value.kind != DataValue::Kind::Text) continue;
        text_ += anyMetadata ? "," : ",\"metadata\":{";
        anyMetadata = true;
        data::AppendJsonString(text_, kTokens[t].column);
        text_ += ':';
        data::AppendJsonString(text_, value.text);
    }
    if (anyMetadata) text_ += '}';
}

void JsonWriter::Entry(const EntryRecord& entry) {
    if (!lines_ && !firstEntry_) text_ += ',';
    firstEntry_ = false;
    AppendEntryFields(entry, false);
    // The entry object is left open so that Member can add to it. The members array opens under
    // the same condition EntryEnd uses to close it, which keeps the brackets matched.
    if (entry.members > 0 || entry.item->Members) text_ += ",\"members\":[";
    firstMember_ = true;
    // Write is called here only once text_ reaches 65536 bytes; EntryEnd always flushes.
    if (text_.size() >= (1u << 16)) Write();
}

void JsonWriter::Member(const EntryRecord&, const EntryRecord& member) {
    if (!firstMember_) text_ += ',';
    firstMember_ = false;
    AppendEntryFields(member, true);
    text_ += '}';
    if (text_.size() >= (1u << 16)) Write();
}

void JsonWriter::EntryEnd(const EntryRecord& entry) {
    if (entry.members > 0 || entry.item->Members) text_ += ']';
    text_ += lines_ ? "}\n" : "}";
    Write();
}

void JsonWriter::End(const ListOutcome& outcome) {
    CloseFolder();
    if (lines_) {
        text_ += "{\"record\":\"end\",";
    } else {
        // Closes the folders array; the trailing comma comes before the totals member that
        // AppendOutcomeJson writes.
        text_ += "],";
    }
    AppendOutcomeJson(text_, outcome, false);
    text_ += "}\n";
    Write();
}

}  // namespace tabulo
