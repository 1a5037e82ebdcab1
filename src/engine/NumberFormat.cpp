/*
 * Formats the numbers and fits the columns of list lines and summaries. FormatThousands and
 * FitToWidth are wrappers that return a new string around AppendThousands and AppendFitted.
 * SummaryKB combines KBValue with FormatThousands. All widths are display columns measured by the
 * utf8 helpers, not bytes.
 */
#include "engine/NumberFormat.h"

#include <cstring>

#include "platform/Utf8.h"

namespace tabulo {

void AppendThousands(std::string& out, std::int64_t n, std::string_view separator) {
    // Zero appends nothing; callers that need "0" test for it first, as SummaryKB does through
    // KBValue.
    if (n == 0) return;
    // Negating in unsigned arithmetic also handles INT64_MIN: 0 - 2^63 as uint64 is 2^63.
    std::uint64_t v = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    // Written backwards into a buffer: at most 20 digits, 6 separators of up to 8 bytes, a sign.
    char buffer[80];
    char* p = buffer + sizeof buffer;
    // The buffer budget holds only separators of up to eight bytes (20 + 6 × 8 + 1 = 69 of 80).
    // Longer ones are skipped in this pass and inserted by the loop below.
    const bool shortSeparator = separator.size() <= 8;
    int digits = 0;
    while (v != 0) {
        // A separator goes before each new group of three after the first: 1234567 with "," is
        // written backwards as 765, ",", 432, ",", 1, giving "1,234,567".
        if (digits > 0 && digits % 3 == 0 && shortSeparator) {
            p -= separator.size();
            std::memcpy(p, separator.data(), separator.size());
        }
        *--p = static_cast<char>('0' + v % 10);
        v /= 10;
        ++digits;
    }
    if (n < 0) *--p = '-';
    if (shortSeparator) {
        out.append(p, static_cast<std::size_t>(buffer + sizeof buffer - p));
        return;
    }
    // A separator longer than eight bytes: digit by digit.
    const std::string_view text(p, static_cast<std::size_t>(buffer + sizeof buffer - p));
    std::size_t left = static_cast<std::size_t>(digits);
    for (char c : text) {
        out.push_back(c);
        if (c == '-') continue;
        // left counts the digits still to come after this one, and the sign is skipped because it
        // is not a digit. For 1234, the separator follows the '1' (left 3) and no other digit.
        if (--left > 0 && left % 3 == 0) out.append(separator);
    }
}

std::string FormatThousands(std::int64_t n, std::string_view separator) {
    std::string s;
    AppendThousands(s, n, separator);
    return s;
}

std::int64_t KBValue(std::int64_t n) {
    if (n == 0) return 0;
    // Any value from 1 to 1023, and every negative value, counts as 1 KB.
    if (n < 1024) return 1;
    return n / 1024;
}

std::string SummaryKB(std::int64_t n, std::string_view separator) {
    const std::int64_t kb = KBValue(n);
    return kb == 0 ? "0" : FormatThousands(kb, separator);
}

std::string FormatKB(std::int64_t n) {
    if (n == 0) return "0 KB";
    return std::to_string(KBValue(n)) + " KB";
}

std::int64_t WholeClusters(std::int64_t size, std::int64_t cluster) {
    if (cluster <= 0 || size <= 0 || size % cluster == 0) return size;
    // 5000 bytes in 4096-byte clusters becomes 8192. The result is at most size + cluster, so the
    // test clamps to INT64_MAX exactly when that sum could overflow.
    return size > INT64_MAX - cluster ? INT64_MAX : (size / cluster + 1) * cluster;
}

void AppendFitted(std::string& out, std::string_view text, std::size_t width) {
    const std::size_t columns = utf8::DisplayWidth(text);
    if (columns > width) {
        // The last two columns are kept for "..". For widths 0 and 1 nothing of the text is kept
        // and the width is all dots.
        const std::string_view kept = utf8::FirstColumns(text, width >= 2 ? width - 2 : 0);
        out.append(kept);
        out.append(width >= 2 ? 2 : width, '.');
        // A wide character that did not fit leaves a column, filled so the next column lines up.
        const std::size_t used = utf8::DisplayWidth(kept) + (width >= 2 ? 2 : width);
        if (used < width) out.append(width - used, ' ');
    } else {
        out.append(text);
        // Reached only when columns <= width, so the subtraction cannot wrap.
        out.append(width - columns, ' ');
    }
}

std::string FitToWidth(std::string_view text, std::size_t width) {
    std::string s;
    AppendFitted(s, text, width);
    return s;
}

void PadLeft(std::string& text, std::size_t width) {
    const std::size_t columns = utf8::DisplayWidth(text);
    // Text already as wide as width, or wider, is left as it is.
    if (columns < width) text.insert(0, width - columns, ' ');
}

}  // namespace tabulo
