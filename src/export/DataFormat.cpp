/*
 * Maps a command-line name, or the extension of a file name, to a DataFormat.
 */
#include "export/DataFormat.h"

#include "platform/Utf8.h"

namespace tabulo {

std::optional<DataFormat> DataFormatNamed(std::string_view name) {
    for (const DataFormatInfo& info : kDataFormats) {
        if (info.name == name) return info.format;
    }
    return std::nullopt;
}

std::optional<DataFormat> DataFormatForFileName(std::string_view path) {
    const auto dot = path.find_last_of("./");
    // The last dot or slash decides. If it is a slash, or there is none, the final component has
    // no extension, so a.d/file gives no format; list.JSONL lowercases to .jsonl and gives Ndjson.
    if (dot == std::string_view::npos || path[dot] != '.') return std::nullopt;
    const std::string extension = utf8::ToLower(path.substr(dot));
    if (extension == ".csv") return DataFormat::Csv;
    if (extension == ".json") return DataFormat::Json;
    if (extension == ".ndjson" || extension == ".jsonl") return DataFormat::Ndjson;
    return std::nullopt;
}

}  // namespace tabulo
