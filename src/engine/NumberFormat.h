#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Number and column helpers of the list lines and summaries.
namespace tabulo {

// n in decimal with `separator` between groups of three digits; "-" in front when negative; the
// empty text for 0.
std::string FormatThousands(std::int64_t n, std::string_view separator);
void AppendThousands(std::string& out, std::int64_t n, std::string_view separator);

// 0 for 0; 1 for 1 to 1023 and for negative values; otherwise n div 1024.
std::int64_t KBValue(std::int64_t n);

// The summaries' count of KB for n bytes: KBValue(n) with digit groups, "0" for 0 (never the empty
// text, which left "Total file size  KB" without a number).
std::string SummaryKB(std::int64_t n, std::string_view separator);

// "0 KB" for 0, otherwise KBValue(n) in plain decimal and " KB".
std::string FormatKB(std::int64_t n);

// Bytes a file of `size` bytes takes in clusters of `cluster` bytes: the size rounded up to a whole
// multiple of the cluster (0 stays 0; no cluster size known: the size itself).
std::int64_t WholeClusters(std::int64_t size, std::int64_t cluster);

// Widths are display columns (utf8::DisplayWidth). Wider than w: the first w - 2 columns (never
// cutting a character with its combining marks) and "..", and a blank where a wide character did
// not fit; narrower: filled with blanks to w; otherwise unchanged.
std::string FitToWidth(std::string_view text, std::size_t width);
void AppendFitted(std::string& out, std::string_view text, std::size_t width);

// Puts blanks in front of `text` until it is `width` columns wide.
void PadLeft(std::string& text, std::size_t width);

}  // namespace tabulo
