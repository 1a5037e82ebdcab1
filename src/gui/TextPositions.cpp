/*
 * Converts text between the core's UTF-8 bytes and Qt's UTF-16. Every byte outside a valid
 * sequence maps to exactly one U+FFFD unit, so positions can be mapped in both directions.
 * Utf16Length and ByteOffset step through the bytes one character at a time with
 * `utf8::CharLength`. Each character counts one unit, except one beyond U+FFFF, which counts two.
 */
#include "gui/TextPositions.h"

#include "platform/Utf8.h"

namespace tabulo::gui {

namespace {

// UTF-16 units of the character of `length` bytes at text[i].
int UnitsOf(std::string_view text, std::size_t i, std::size_t length) {
    // Only a four-byte character above U+FFFF takes a surrogate pair. For example, U+1F600 is 4
    // bytes and 2 units, while an invalid byte of length 1 is 1 unit.
    return length == 4 && utf8::CodePointAt(text, i, length) >= 0x10000 ? 2 : 1;
}

}  // namespace

QString ToQString(std::string_view text) {
    // Valid text is decoded in one call. Otherwise it is decoded one character at a time.
    if (utf8::IsValid(text)) return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    QString out;
    out.reserve(static_cast<qsizetype>(text.size()));
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = utf8::CharLength(text, i);
        const auto b0 = static_cast<unsigned char>(text[i]);
        // A byte of 0x80 or above that starts no valid sequence becomes one U+FFFD. For example,
        // "a\xFFb" gives "a", U+FFFD, "b", which is 3 units for 3 bytes.
        if (length == 1 && b0 >= 0x80) {
            out += QChar(QChar::ReplacementCharacter);
        } else {
            out += QString::fromUtf8(text.data() + i, static_cast<qsizetype>(length));
        }
        i += length;
    }
    return out;
}

QString ToBlockText(std::string_view text) {
    QString block = ToQString(text);
    for (QChar& c : block) {
        const char16_t u = c.unicode();
        // Each replacement swaps one unit for one unit: CR, LF, U+FDD0 and U+FDD1 become U+FFFD,
        // and U+2029 becomes U+2028. Offsets therefore match ToQString's output.
        if (u == u'\r' || u == u'\n' || u == 0xFDD0 || u == 0xFDD1) {
            c = QChar(QChar::ReplacementCharacter);
        } else if (u == QChar::ParagraphSeparator) {
            c = QChar(QChar::LineSeparator);
        }
    }
    return block;
}

std::string ToUtf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

int Utf16Length(std::string_view text, std::size_t bytes) {
    int units = 0;
    // A character that crosses `bytes` is counted whole. For example, `bytes` of 1 on the 2-byte
    // "é" gives 1.
    for (std::size_t i = 0; i < bytes && i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            ++units;
            continue;
        }
        const std::size_t length = utf8::CharLength(text, i);
        units += UnitsOf(text, i, length);
        i += length;
    }
    return units;
}

std::size_t ByteOffset(std::string_view text, int units) {
    std::size_t i = 0;
    while (i < text.size() && units > 0) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            --units;
            continue;
        }
        const std::size_t length = utf8::CharLength(text, i);
        const int n = UnitsOf(text, i, length);
        // A count that ends inside a surrogate pair stops before that character. For example, 1
        // unit into "😀x" gives byte 0.
        if (n > units) break;
        units -= n;
        i += length;
    }
    return i;
}

}  // namespace tabulo::gui
