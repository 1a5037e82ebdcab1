#include <memory>

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

#include "platform/Utf8.h"

namespace tabulo::utf8 {

namespace {

std::size_t CodePointWidth(char32_t cp) {
    if (cp < 0x300) return 1;  // ASCII, controls and Latin-1: one column (a soft hyphen too, as wcwidth)
    const auto c = static_cast<UChar32>(cp);
    const auto category = static_cast<UCharCategory>(u_charType(c));
    if (category == U_NON_SPACING_MARK || category == U_ENCLOSING_MARK || category == U_FORMAT_CHAR) return 0;
    // Medial vowels and final consonants of conjoining jamo join the syllable of the initial.
    const auto jamo = static_cast<UHangulSyllableType>(u_getIntPropertyValue(c, UCHAR_HANGUL_SYLLABLE_TYPE));
    if (jamo == U_HST_VOWEL_JAMO || jamo == U_HST_TRAILING_JAMO) return 0;
    const auto eaw = static_cast<UEastAsianWidth>(u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH));
    return (eaw == U_EA_WIDE || eaw == U_EA_FULLWIDTH) ? 2 : 1;
}

// Width of s[from, to): a valid UTF-8 run.
std::size_t RunWidth(std::string_view s, std::size_t from, std::size_t to) {
    std::size_t width = 0;
    for (std::size_t i = from; i < to;) {
        const std::size_t length = CharLength(s, i);
        width += CodePointWidth(CodePointAt(s, i, length));
        i += length;
    }
    return width;
}

// End of the longest valid UTF-8 run that starts at i (i itself when s[i] is an invalid byte).
std::size_t ValidRunEnd(std::string_view s, std::size_t i) {
    while (i < s.size()) {
        const std::size_t length = CharLength(s, i);
        if (length == 1 && static_cast<unsigned char>(s[i]) >= 0x80) break;
        i += length;
    }
    return i;
}

// One grapheme break iterator per thread, made once: making one costs far more than using it.
icu::BreakIterator* ClusterIterator() {
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return iterator.get();
}

}  // namespace

std::size_t DisplayWidth(std::string_view s) {
    std::size_t i = AsciiPrefix(s);  // each ASCII byte takes a column
    std::size_t width = i;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            ++width;
            ++i;
            continue;
        }
        const std::size_t length = CharLength(s, i);
        width += length == 1 ? 1 : CodePointWidth(CodePointAt(s, i, length));
        i += length;
    }
    return width;
}

std::string_view FirstColumns(std::string_view s, std::size_t columns) {
    std::size_t used = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t runEnd = ValidRunEnd(s, i);
        if (runEnd == i) {  // an invalid byte is a cluster of its own, one column wide
            if (used + 1 > columns) return s.substr(0, i);
            ++used;
            ++i;
            continue;
        }
        const std::string_view run = s.substr(i, runEnd - i);
        icu::BreakIterator* clusters = IsAscii(run) ? nullptr : ClusterIterator();
        UErrorCode status = U_ZERO_ERROR;
        UText text = UTEXT_INITIALIZER;
        if (clusters) {
            utext_openUTF8(&text, run.data(), static_cast<int64_t>(run.size()), &status);
            clusters->setText(&text, status);
            if (U_FAILURE(status)) clusters = nullptr;
        }
        std::size_t at = 0;
        while (at < run.size()) {
            // Without an iterator every character is a cluster (ASCII, or ICU unavailable).
            std::size_t next = at + CharLength(run, at);
            if (clusters) {
                const int32_t boundary = clusters->following(static_cast<int32_t>(at));
                next = boundary == icu::BreakIterator::DONE ? run.size() : static_cast<std::size_t>(boundary);
            }
            const std::size_t width = RunWidth(run, at, next);
            if (used + width > columns) {
                if (clusters) utext_close(&text);
                return s.substr(0, i + at);
            }
            used += width;
            at = next;
        }
        if (clusters) utext_close(&text);
        i = runEnd;
    }
    return s;
}

}  // namespace tabulo::utf8
