/*
 * Produces the escaped text forms the data writers share: UTF-8 repair, JSON strings, CSV fields,
 * ISO 8601 times and Base64. Both the JSON and the CSV escaper replace bytes that are not valid
 * UTF-8 with U+FFFD, so no writer passes such bytes into its output.
 */
#include "export/DataText.h"

#include <cstdio>
#include <ctime>

#include "platform/Utf8.h"

namespace tabulo::data {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

void AppendUnicodeEscape(std::string& out, unsigned code) {
    char text[8];
    std::snprintf(text, sizeof text, "\\u%04x", code);
    out += text;
}

}  // namespace

void AppendValidUtf8(std::string& out, std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t length = utf8::CharLength(s, i);
        // A one-byte length on a byte of 0x80 or above is taken as invalid. That single byte is
        // replaced and the scan resumes at the next one, so a broken sequence costs one U+FFFD per
        // byte.
        if (length == 1 && static_cast<unsigned char>(s[i]) >= 0x80)
            out += kReplacement;
        else
            out.append(s, i, length);
        i += length;
    }
}

std::string ValidUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    AppendValidUtf8(out, s);
    return out;
}

void AppendJsonString(std::string& out, std::string_view s, bool inScript) {
    out.push_back('"');
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            const std::size_t length = utf8::CharLength(s, i);
            if (length == 1) {
                out += kReplacement;
            } else if (inScript && length == 3 && c == 0xE2 && static_cast<unsigned char>(s[i + 1]) == 0x80 &&
                       (static_cast<unsigned char>(s[i + 2]) == 0xA8 || static_cast<unsigned char>(s[i + 2]) == 0xA9)) {
                AppendUnicodeEscape(out, static_cast<unsigned char>(s[i + 2]) == 0xA8 ? 0x2028 : 0x2029);
            } else {
                out.append(s, i, length);
            }
            i += length;
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '<':
            case '>':
            case '&':
                if (inScript)
                    AppendUnicodeEscape(out, c);
                else
                    out.push_back(static_cast<char>(c));
                break;
            default:
                if (c < 0x20 || c == 0x7F)
                    AppendUnicodeEscape(out, c);
                else
                    out.push_back(static_cast<char>(c));
        }
        ++i;
    }
    out.push_back('"');
}

void AppendCsvField(std::string& out, std::string_view s, std::string_view separator) {
    std::string field;
    field.reserve(s.size());
    AppendValidUtf8(field, s);
    utf8::ReplaceControls(field);
    // Quoting is needed only for a quote, the separator, or a leading or trailing blank. With
    // separator ",", the field a,b becomes "a,b" and say "hi" becomes "say ""hi""".
    const bool quoted = field.find('"') != std::string::npos ||
                        (!separator.empty() && field.find(separator) != std::string::npos) ||
                        (!field.empty() && (field.front() == ' ' || field.back() == ' '));
    if (!quoted) {
        out += field;
        return;
    }
    out.push_back('"');
    for (char c : field) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

std::string IsoTime(std::int64_t secondsSinceEpoch, bool utc) {
    const auto t = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm tm{};
    if ((utc ? ::gmtime_r(&t, &tm) : ::localtime_r(&t, &tm)) == nullptr) return {};
    const long long year = static_cast<long long>(tm.tm_year) + 1900;
    // Years outside 0 to 9999 would not fit four digits, so such times give an empty string, the
    // same as a failed conversion.
    if (year < 0 || year > 9999) return {};
    char text[40];
    int n = std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02d:%02d:%02d", year, tm.tm_mon + 1, tm.tm_mday,
                          tm.tm_hour, tm.tm_min, tm.tm_sec);
    if (utc) {
        std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), "Z");
    } else {
        const long offset = tm.tm_gmtoff;
        // tm_gmtoff counts seconds east of UTC, so -12600 gives 210 minutes and the suffix -03:30.
        const long minutes = (offset < 0 ? -offset : offset) / 60;
        std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), "%c%02ld:%02ld", offset < 0 ? '-' : '+',
                      minutes / 60, minutes % 60);
    }
    return text;
}

std::string Base64(std::string_view bytes) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
        out += {kDigits[v >> 18], kDigits[(v >> 12) & 63], kDigits[(v >> 6) & 63], kDigits[v & 63]};
    }
    // One or two leftover bytes are padded with '=': M encodes to TQ== and Ma to TWE=.
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        unsigned v = static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) << 16;
        if (rest == 2) v |= static_cast<unsigned>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        out += {kDigits[v >> 18], kDigits[(v >> 12) & 63], rest == 2 ? kDigits[(v >> 6) & 63] : '=', '='};
    }
    return out;
}

}  // namespace tabulo::data
