#pragma once

#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

namespace tabulo::gui {

// The core keeps text as UTF-8 bytes that may hold invalid sequences (file names are bytes); Qt
// keeps UTF-16. Each byte that is not part of a valid sequence shows as U+FFFD, one UTF-16 unit,
// so offsets on both sides can be mapped without reading anything else.
QString ToQString(std::string_view utf8);
std::string ToUtf8(const QString& text);
// The text of one paragraph as a Qt text block holds it: characters that Qt would take for a
// block or frame break (CR, LF, U+2029, U+FDD0, U+FDD1) become one-unit stand-ins, so a
// paragraph stays one block and offsets stay the same.
QString ToBlockText(std::string_view utf8);

// UTF-16 units of the first `bytes` bytes of `text`.
int Utf16Length(std::string_view text, std::size_t bytes);
// The byte offset that lies `units` UTF-16 units into `text`; never inside a character (a unit
// count that ends inside one stops before it) and never beyond the text.
std::size_t ByteOffset(std::string_view text, int units);

}  // namespace tabulo::gui
