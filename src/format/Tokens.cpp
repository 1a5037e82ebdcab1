/*
 * Finds and replaces the %-tokens of the pattern language in pattern text, ignoring case. Every
 * search jumps from one "%" to the next and asks TokenAt whether a table token starts there, so
 * only text that begins with "%" is compared. SplitPattern cuts a pattern once into literal text
 * and token slots. ReplaceToken rewrites a line in place and reports when a later token may have
 * been formed. The remaining helpers build or expand pattern text.
 */
#include "format/Tokens.h"

#include <algorithm>
#include <cstring>

namespace tabulo {

namespace {

// Only ASCII a..z are raised ('m' becomes 'M'); every other byte, including digits and '_', comes
// back unchanged, which is enough because the token texts hold only capitals, digits and '_'.
inline char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

// `token` (upper case, starting with "%") at position i of text, ignoring case.
inline bool TokenAt(std::string_view text, std::size_t i, std::string_view token) {
    // Expects text[i] to be a "%" that the caller found, so the comparison starts at k = 1, and i
    // is below text.size(), so the subtraction cannot wrap; a token cut off by the end of the
    // text, like a trailing "%NAM", fails here.
    if (text.size() - i < token.size()) return false;
    for (std::size_t k = 1; k < token.size(); ++k) {
        if (Upper(text[i + k]) != token[k]) return false;
    }
    return true;
}

// The length of the longest token texts, such as "%IPTC_CAP"; ReplaceToken uses it to bound how
// far back a "%" can begin a token.
constexpr std::size_t kLongestToken = 9;

}  // namespace

// Every token is tested at every "%", so all matches count: in "%%DATE" the first "%" matches
// nothing and the second sets bit 3 (DATE).
std::uint64_t TokensIn(std::string_view text) {
    std::uint64_t mask = 0;
    for (std::size_t i = text.find('%'); i != std::string_view::npos; i = text.find('%', i + 1)) {
        for (std::size_t t = 0; t < kTokenCount; ++t) {
            if (TokenAt(text, i, kTokenTexts[t])) mask |= std::uint64_t{1} << t;
        }
    }
    return mask;
}

std::vector<Token> PatternColumns(std::string_view pattern) {
    std::vector<Token> columns;
    for (std::size_t i = pattern.find('%'); i != std::string_view::npos; i = pattern.find('%', i + 1)) {
        for (std::size_t t = 0; t < kTokenCount; ++t) {
            // Only the first token in table order that matches at this "%" counts, and the scan
            // then jumps past it, so text inside a token is never read as the start of another.
            if (!TokenAt(pattern, i, kTokens[t].text)) continue;
            const auto token = static_cast<Token>(t);
            // Tokens that share a column give it once: "%DATE %TIME %SIZE" yields DATE and SIZE,
            // because TIME's column "modified" is already there.
            const bool known = std::any_of(columns.begin(), columns.end(),
                                           [&](Token c) { return TokenColumn(c) == kTokens[t].column; });
            if (!known) columns.push_back(token);
            // Together with the loop's i + 1, this resumes the search just after the token's last
            // character.
            i += kTokens[t].text.size() - 1;
            break;
        }
    }
    return columns;
}

bool ContainsToken(std::string_view text, std::string_view token) {
    for (std::size_t i = text.find('%'); i != std::string_view::npos; i = text.find('%', i + 1)) {
        if (TokenAt(text, i, token)) return true;
    }
    return false;
}

std::size_t FindToken(std::string_view text, std::string_view token, std::size_t from) {
    for (std::size_t i = text.find('%', from); i != std::string_view::npos; i = text.find('%', i + 1)) {
        if (TokenAt(text, i, token)) return i;
    }
    return std::string_view::npos;
}

std::vector<PatternPiece> SplitPattern(std::string_view pattern) {
    // Starts as one literal piece holding the whole pattern; each pass over the table cuts the
    // remaining literal pieces at one token, so earlier tokens claim their text before later ones
    // are searched for.
    std::vector<PatternPiece> pieces{{std::string(pattern), -1}};
    std::vector<PatternPiece> next;
    for (std::size_t t = 0; t < kTokenCount; ++t) {
        const std::string_view token = kTokenTexts[t];
        // TIME leaves no slot behind: "a%TIMEb" becomes the single literal "ab".
        const bool removed = static_cast<Token>(t) == Token::TIME;
        next.clear();
        auto appendText = [&next](std::string_view text) {
            if (text.empty()) return;
            if (!next.empty() && next.back().token < 0)
                next.back().literal += text;  // text on both sides of a removed token joins
            else
                next.push_back({std::string(text), -1});
        };
        for (PatternPiece& piece : pieces) {
            // Slots from earlier passes are moved across untouched; only literal text is searched
            // again.
            if (piece.token >= 0) {
                next.push_back(std::move(piece));
                continue;
            }
            const std::string_view text = piece.literal;
            std::size_t copied = 0;
            // The search goes on in the piece's own text from the end of the previous match, not
            // in the joined text, so a "%TIME" formed by a join is not removed in this pass.
            for (std::size_t at = FindToken(text, token); at != std::string_view::npos;
                 at = FindToken(text, token, copied)) {
                appendText(text.substr(copied, at - copied));
                if (!removed) next.push_back({std::string(), static_cast<int>(t)});
                copied = at + token.size();
            }
            appendText(text.substr(copied));
        }
        pieces.swap(next);
    }
    return pieces;
}

bool ReplaceToken(std::string& line, std::string_view token, std::string_view value, std::string& scratch) {
    std::size_t at = line.find('%');
    // Without any "%" nothing can match, so the line is left as it is and false is returned.
    if (at == std::string::npos) return false;
    bool mayMakeTokens = false;
    bool replaced = false;
    scratch.clear();
    std::size_t copied = 0;
    for (; at != std::string::npos; at = line.find('%', at + 1)) {
        if (!TokenAt(line, at, token)) continue;
        // A "%" shortly before this place could now begin a token with the value's text.
        const std::size_t from = at >= kLongestToken ? at - (kLongestToken - 1) : 0;
        if (std::memchr(line.data() + from, '%', at - from) != nullptr) mayMakeTokens = true;
        scratch.append(line, copied, at - copied);
        scratch.append(value);
        copied = at + token.size();
        // Setting at to the token's last character makes the loop's find resume right after it, so
        // no search starts in the middle of a replaced token.
        at = copied - 1;
        replaced = true;
    }
    // Without a match the line is untouched, and scratch holds only cleared text.
    if (!replaced) return false;
    scratch.append(line, copied, std::string::npos);
    // After the swap scratch holds the old text, and its buffer serves the next call that is given
    // the same scratch.
    line.swap(scratch);
    return mayMakeTokens || value.find('%') != std::string_view::npos;
}

std::string ExpandLineBreaks(std::string_view pattern) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // A backslash at the end, or before any other character, is copied as it is; a doubled
        // backslash does not escape, so a backslash, a backslash and "n" give one backslash and a
        // carriage return.
        if (pattern[i] == '\\' && i + 1 < pattern.size() && (pattern[i + 1] == 'n' || pattern[i + 1] == 'N')) {
            out.push_back('\r');
            ++i;
        } else {
            out.push_back(pattern[i]);
        }
    }
    return out;
}

// With only size and time ticked, the result is "%NAME %SIZE %TIME".
std::string MakePattern(bool size, bool date, bool time, bool attributes) {
    std::string p = "%NAME";
    if (size) p += " %SIZE";
    if (date) p += " %DATE";
    if (time) p += " %TIME";
    if (attributes) p += " %ATTR";
    return p;
}

}  // namespace tabulo
