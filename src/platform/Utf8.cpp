/*
 * Decodes, counts, converts and case-maps UTF-8 text that may hold invalid bytes, treating each
 * invalid byte as a one-byte character. CharLength is the one validator: CharCount, IsValid,
 * OffsetOfChar and MapCase step through text with it, mostly after a fast path for ASCII bytes.
 * AppendCodePoint is the one encoder, shared by the Windows-1252 and UTF-16LE converters, and it
 * turns surrogates and out-of-range values into U+FFFD. Case mapping hands each maximal valid run
 * to ICU with the root locale and copies the invalid bytes between runs. ReplaceControls and the
 * HTML escapers work byte by byte on the same strings.
 */
#include "platform/Utf8.h"

#include <cstdint>
#include <cstring>

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace tabulo::utf8 {

// The lead byte picks the sequence length and the smallest code point that length may encode; each
// continuation byte is checked and folded into cp. Any failure returns 1, so callers step over one
// bad byte and try again at the next. Precondition: i < s.size().
std::size_t CharLength(std::string_view s, std::size_t i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) return 1;
    std::size_t len;
    unsigned min;
    unsigned cp;
    // C0 and C1 could only start overlong two-byte forms, and F5 to FF would start values past
    // U+10FFFF, so those lead bytes fall to the invalid branch.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2, min = 0x80, cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3, min = 0x800, cp = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4, min = 0x10000, cp = b0 & 0x07;
    } else {
        return 1;
    }
    // A sequence cut off by the end of s counts as one invalid byte.
    if (i + len > s.size()) return 1;
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 1;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Rejects overlong forms (E0 80 80 decodes to 0, below min 0x800), F4 leads that reach past
    // U+10FFFF, and directly encoded surrogates (ED A0 80 decodes to 0xD800).
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 1;
    return len;
}

std::size_t AsciiPrefix(std::string_view s) {
    std::size_t i = 0;
    // Eight bytes at a time.
    while (i + 8 <= s.size()) {
        std::uint64_t word;
        std::memcpy(&word, s.data() + i, 8);
        // Each ASCII byte has its top bit clear, so any non-ASCII byte in the word makes the
        // masked value nonzero. memcpy reads the eight bytes without an unaligned load.
        if ((word & 0x8080808080808080ull) != 0) break;
        i += 8;
    }
    // Finishes byte by byte, including inside the word that stopped the fast loop. For "abcdefgh"
    // followed by C3 A9, the word loop reaches 8 and this loop stops at once, giving 8.
    while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80)
        ++i;
    return i;
}

std::size_t CharCount(std::string_view s) {
    std::size_t i = AsciiPrefix(s);  // each ASCII byte is a character
    std::size_t count = i;
    // count starts at the prefix length; each iteration adds one character, whether a valid
    // sequence or a lone invalid byte.
    for (; i < s.size(); ++count) {
        i += static_cast<unsigned char>(s[i]) < 0x80 ? 1 : CharLength(s, i);
    }
    return count;
}

// No validation is done here: `length` must be what CharLength returned for the same i. A length
// of 1 yields the byte itself, even an invalid byte of 0x80 or more. For C3 A9 with length 2:
// (0x03 << 6) | 0x29 = 0xE9.
char32_t CodePointAt(std::string_view s, std::size_t i, std::size_t length) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (length == 1) return b0;
    char32_t cp = length == 2 ? (b0 & 0x1F) : (length == 3 ? (b0 & 0x0F) : (b0 & 0x07));
    for (std::size_t k = 1; k < length; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return cp;
}

bool IsValid(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = CharLength(s, i);
        // A non-ASCII byte that CharLength measures as 1 is invalid. An empty string is valid.
        if (length == 1) return false;
        i += length;
    }
    return true;
}

void AppendCodePoint(std::string& out, char32_t cp) {
    // Clamping first keeps the four-byte branch from seeing a value beyond U+10FFFF. Example: 0xE9
    // gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string FromWindows1252(std::string_view bytes) {
    // Code points of the bytes 0x80 to 0x9F; 0 where the code page defines none.
    static constexpr char16_t kHigh[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
    };
    std::string out;
    // Each byte from 0xA0 up becomes two UTF-8 bytes, and table entries become up to three, so
    // this size is only a first guess and the string grows as needed.
    out.reserve(bytes.size() + bytes.size() / 2);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            out.push_back(c);
        else if (b < 0xA0)
            AppendCodePoint(out, kHigh[b - 0x80] ? kHigh[b - 0x80] : 0xFFFD);
        else
            AppendCodePoint(out, b);
    }
    return out;
}

std::string FromUtf16Le(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() / 2);
    // Integer division drops an odd last byte.
    const std::size_t units = bytes.size() / 2;
    auto unit = [&](std::size_t k) {
        return static_cast<char32_t>(static_cast<unsigned char>(bytes[2 * k])) |
               (static_cast<char32_t>(static_cast<unsigned char>(bytes[2 * k + 1])) << 8);
    };
    for (std::size_t k = 0; k < units; ++k) {
        char32_t cp = unit(k);
        // A high surrogate is combined only when a low surrogate follows. D83D DE00 gives 0x10000
        // + (0x3D << 10) + 0x200 = 0x1F600.
        if (cp >= 0xD800 && cp <= 0xDBFF && k + 1 < units && unit(k + 1) >= 0xDC00 && unit(k + 1) <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (unit(k + 1) - 0xDC00);
            // Skips the low surrogate that was just consumed.
            ++k;
        }
        AppendCodePoint(out, cp);  // a lone surrogate becomes U+FFFD there
    }
    return out;
}

std::size_t OffsetOfChar(std::string_view s, std::size_t n) {
    std::size_t i = 0;
    // Stops after n characters or at the end of s, whichever comes first; n == 0 gives 0. Because
    // it steps whole characters, FirstChars never cuts a multi-byte sequence.
    for (; i < s.size() && n > 0; --n) {
        i += static_cast<unsigned char>(s[i]) < 0x80 ? 1 : CharLength(s, i);
    }
    return i;
}

std::string_view FirstChars(std::string_view s, std::size_t n) {
    return s.substr(0, OffsetOfChar(s, n));
}

bool IsAscii(std::string_view s) {
    for (char c : s) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

namespace {

// Applies a case mapping to every valid UTF-8 run of s; invalid bytes are copied unchanged.
template <typename MapAscii, typename MapUnicode>
std::string MapCase(std::string_view s, MapAscii mapAscii, MapUnicode mapUnicode) {
    std::string out;
    out.reserve(s.size());
    // Pure ASCII text is mapped bytewise without any conversion through ICU.
    if (IsAscii(s)) {
        for (char c : s)
            out.push_back(mapAscii(c));
        return out;
    }
    std::size_t i = 0;
    // The outer loop alternates between a maximal valid run and a single invalid byte.
    while (i < s.size()) {
        std::size_t start = i;
        while (i < s.size()) {
            const std::size_t len = CharLength(s, i);
            // CharLength also returns 1 for ASCII, so only a non-ASCII byte of length 1 ends the
            // run.
            if (len == 1 && static_cast<unsigned char>(s[i]) >= 0x80) break;
            i += len;
        }
        if (i > start) {
            icu::UnicodeString u =
                icu::UnicodeString::fromUTF8(icu::StringPiece(s.data() + start, static_cast<int32_t>(i - start)));
            // With the root locale, no language-specific rules apply. Full case mapping can change
            // the length, for example ß upper-cases to SS, so the output may be longer than s.
            mapUnicode(u);
            // toUTF8String appends to out, so runs and copied bytes accumulate in order.
            u.toUTF8String(out);
        }
        if (i < s.size()) out.push_back(s[i++]);  // an invalid byte stays as it is
    }
    return out;
}

}  // namespace

std::string ToUpper(std::string_view s) {
    return MapCase(
        s, [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; },
        [](icu::UnicodeString& u) { u.toUpper(icu::Locale::getRoot()); });
}

std::string ToLower(std::string_view s) {
    return MapCase(
        s, [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; },
        [](icu::UnicodeString& u) { u.toLower(icu::Locale::getRoot()); });
}

bool EqualIgnoreCase(std::string_view a, std::string_view b) {
    // The ASCII path can compare lengths first because ASCII case mapping keeps the length. The
    // other path compares full upper-case forms, so "straße" equals "STRASSE" even though their
    // sizes differ.
    if (IsAscii(a) && IsAscii(b)) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            char x = a[i], y = b[i];
            if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
            if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
            if (x != y) return false;
        }
        return true;
    }
    return ToUpper(a) == ToUpper(b);
}

void ReplaceControls(std::string& s, std::string_view keep) {
    // Only C0 bytes and DEL are tested against keep. C1 controls are replaced whatever keep holds.
    auto isReplaced = [keep](unsigned char b) {
        return (b < 0x20 || b == 0x7F) && keep.find(static_cast<char>(b)) == std::string_view::npos;
    };
    // A C1 control is two bytes in UTF-8 (C2 80 to C2 9F) and one "?": only then does the text
    // get shorter. Most texts hold none, and no other control either.
    if (std::memchr(s.data(), 0xC2, s.size()) == nullptr) {
        for (char& c : s) {
            if (isReplaced(static_cast<unsigned char>(c))) c = '?';
        }
        return;
    }
    // out never passes i, so each write lands on a byte that has already been read.
    std::size_t out = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (isReplaced(b)) {
            s[out++] = '?';
        } else if (b == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(s[i + 1]) <= 0x9F) {
            s[out++] = '?';
            ++i;
        } else {
            s[out++] = s[i];
        }
    }
    // Drops the tail that the compaction left behind.
    s.resize(out);
}

void AppendHtmlEscaped(std::string& out, std::string_view s) {
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            // Every other byte is copied as it is, so multi-byte UTF-8 sequences pass through
            // unchanged.
            default:
                out.push_back(c);
        }
    }
}

std::string HtmlEscape(std::string_view s) {
    std::string out;
    // Escaping only adds bytes, so the input size is a lower bound.
    out.reserve(s.size());
    AppendHtmlEscaped(out, s);
    return out;
}

}  // namespace tabulo::utf8
