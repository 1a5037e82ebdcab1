#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tabulo {

// The machine-readable and browsable forms of a list, beside the text formats of the list itself.
enum class DataFormat : std::uint8_t {
    Csv,     // one row per entry with a header row of column names
    Json,    // one document: the run's settings, folders with their entries, totals, outcome
    Ndjson,  // the same records, one JSON object per line, streamed
    Report,  // one self-contained HTML page: folder tree, sortable table, search
};

// How a list in one of the data formats is written.
struct DataOptions {
    DataFormat format = DataFormat::Csv;
    std::string separator = ",";  // CSV field separator: one character
    bool crlf = false;            // CSV rows end in CR LF instead of LF
    bool bom = false;             // CSV starts with a UTF-8 byte order mark, for spreadsheets that need one
    bool utc = false;             // times in UTC ("Z") instead of local time with its offset
    std::string generator;        // the program that writes the list, e.g. "tabulo-cli 0.1.0"
    std::int64_t now = 0;         // when the list is made, seconds since 1970; 0: the clock
};

// One data format as a save dialog or a command line offers it.
struct DataFormatInfo {
    DataFormat format;
    std::string_view name;       // the command line's name
    std::string_view extension;  // with its dot
    std::string_view filter;     // a save dialog's filter text
};

inline constexpr DataFormatInfo kDataFormats[] = {
    {DataFormat::Csv, "csv", ".csv", "Comma-separated values (*.csv)"},
    {DataFormat::Json, "json", ".json", "JSON (*.json)"},
    {DataFormat::Ndjson, "ndjson", ".ndjson", "JSON, one entry per line (*.ndjson)"},
    {DataFormat::Report, "report", ".html", "Interactive HTML report (*.html)"},
};

std::optional<DataFormat> DataFormatNamed(std::string_view name);

// The format a file name asks for by its extension (ignoring case): .csv, .json, .ndjson and
// .jsonl. An .html name is left to the HTML list, whose name it is too.
std::optional<DataFormat> DataFormatForFileName(std::string_view path);

}  // namespace tabulo
