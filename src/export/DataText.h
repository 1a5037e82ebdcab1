#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Text forms of the machine-readable lists: every value is escaped for the place it goes.
namespace tabulo::data {

// The text with each byte that is not part of valid UTF-8 replaced by U+FFFD.
std::string ValidUtf8(std::string_view s);
void AppendValidUtf8(std::string& out, std::string_view s);

// A JSON string with its quotes. Bytes that are not valid UTF-8 become U+FFFD; control characters
// are escaped. `inScript` escapes "<", ">" and "&" as well (and U+2028, U+2029), so the text can
// stand inside an HTML <script> element without ending it.
void AppendJsonString(std::string& out, std::string_view s, bool inScript = false);

// A CSV field (RFC 4180): control characters become "?" (so one entry is one line) and bytes that
// are not valid UTF-8 U+FFFD; the field is quoted, with quotes doubled, only when it holds the
// separator or a quote, or begins or ends with a blank.
void AppendCsvField(std::string& out, std::string_view s, std::string_view separator);

// ISO 8601 date and time of a point in time: local time with its offset ("2003-06-30T12:00:00+02:00")
// or, with `utc`, UTC ("2003-06-30T10:00:00Z"). Empty when the time cannot be represented.
std::string IsoTime(std::int64_t secondsSinceEpoch, bool utc);

// Base64 (RFC 4648, with padding).
std::string Base64(std::string_view bytes);

}  // namespace tabulo::data
