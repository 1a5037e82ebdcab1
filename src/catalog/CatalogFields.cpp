/*
 * Splits catalog entry lines and reads their parts. Lines split at the first "/", the next "/",
 * then ">". Sizes are read with from_chars. Backslash paths are cut into folder and name. Every
 * result is a view into the argument, valid only while its text lives.
 */
#include "catalog/CatalogFields.h"

#include <charconv>

namespace tabulo {

CatalogFields ExtractFields(std::string_view line) {
    CatalogFields fields;
    // The path ends at the first "/", so a path containing "/" is cut there.
    auto slash = line.find('/');
    if (slash == std::string_view::npos) {
        fields.path = line;
        return fields;
    }
    fields.path = line.substr(0, slash);
    std::string_view rest = line.substr(slash + 1);
    slash = rest.find('/');
    if (slash == std::string_view::npos) {
        fields.size = rest;
        return fields;
    }
    fields.size = rest.substr(0, slash);
    rest = rest.substr(slash + 1);
    const auto mark = rest.find('>');
    if (mark == std::string_view::npos) {
        fields.date = rest;
        return fields;
    }
    fields.date = rest.substr(0, mark);
    // Example: "C:\a.txt/12/d>>note" gives path "C:\a.txt", size "12", date "d" and description
    // "note"; only one extra ">" is dropped.
    fields.description = rest.substr(mark + 1);
    if (!fields.description.empty() && fields.description.front() == '>') fields.description.remove_prefix(1);
    return fields;
}

std::optional<std::int64_t> ParseCatalogSize(std::string_view text) {
    // An optional "+", then digits only: a size is never negative.
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    // The first character must be a digit, so "-5" and " 5" are refused; "+5" gives 5.
    if (text.empty() || text[0] < '0' || text[0] > '9') return std::nullopt;
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    // Trailing text such as "12kB", or a value beyond 64 bits, gives none.
    if (error != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::string_view CatalogFolderOf(std::string_view path) {
    const auto sep = path.rfind('\\');
    if (sep == std::string_view::npos) return {};
    // "\a.txt" has its separator at 0 and gives "\"; "C:\a.txt" has it at 2 after a colon and
    // gives "C:\".
    if (sep == 0) return path.substr(0, 1);
    if (sep == 2 && path[1] == ':') return path.substr(0, 3);
    return path.substr(0, sep);
}

std::string_view CatalogNameOf(std::string_view path) {
    const auto sep = path.rfind('\\');
    return sep == std::string_view::npos ? path : path.substr(sep + 1);
}

}  // namespace tabulo
