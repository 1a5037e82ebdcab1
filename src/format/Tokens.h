#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tabulo {

// The 34 tokens of the pattern language, in the order in which they are replaced.
enum class Token : std::uint8_t {
    NAME,
    SIZE,
    DUSG,
    DATE,
    TIME,
    ATTR,
    NUMB,
    FNAM,
    NDOS,
    CTIM,
    ATIM,
    FEXT,
    PATH,
    COMM,
    FILE_VER,
    FILE_NAM,
    FILE_COM,
    MP3_TIT,
    MP3_ART,
    MP3_ALB,
    MP3_YER,
    MP3_COM,
    MP3_GEN,
    MP3_TRK,
    IPTC_CAP,
    IPTC_HDL,
    IPTC_BYL,
    IPTC_CRE,
    IPTC_OBJ,
    IPTC_DAT,
    IPTC_CIT,
    IPTC_STA,
    IPTC_COU,
    IPTC_COP,
};
inline constexpr std::size_t kTokenCount = 34;

// Where a token's value comes from: the file system (and the list's own counting), or the file's
// contents, read by the metadata readers.
enum class TokenSource : std::uint8_t { FileSystem, Contents };

// One row of the token table: the token as a pattern writes it, and the name of its column in the
// machine-readable lists (CSV columns, JSON properties, the report's table). Tokens that stand for
// the same value share a column: "%TIME" is part of "%DATE".
struct TokenInfo {
    std::string_view text;
    std::string_view column;
    TokenSource source;
};

inline constexpr std::array<TokenInfo, kTokenCount> kTokens{{
    {"%NAME", "name", TokenSource::FileSystem},
    {"%SIZE", "size", TokenSource::FileSystem},
    {"%DUSG", "allocated", TokenSource::FileSystem},
    {"%DATE", "modified", TokenSource::FileSystem},
    {"%TIME", "modified", TokenSource::FileSystem},
    {"%ATTR", "attributes", TokenSource::FileSystem},
    {"%NUMB", "number", TokenSource::FileSystem},
    {"%FNAM", "base_name", TokenSource::FileSystem},
    {"%NDOS", "short_name", TokenSource::FileSystem},
    {"%CTIM", "created", TokenSource::FileSystem},
    {"%ATIM", "accessed", TokenSource::FileSystem},
    {"%FEXT", "extension", TokenSource::FileSystem},
    {"%PATH", "folder", TokenSource::FileSystem},
    {"%COMM", "comment", TokenSource::Contents},
    {"%FILE_VER", "product_version", TokenSource::Contents},
    {"%FILE_NAM", "product_name", TokenSource::Contents},
    {"%FILE_COM", "company_name", TokenSource::Contents},
    {"%MP3_TIT", "mp3_title", TokenSource::Contents},
    {"%MP3_ART", "mp3_artist", TokenSource::Contents},
    {"%MP3_ALB", "mp3_album", TokenSource::Contents},
    {"%MP3_YER", "mp3_year", TokenSource::Contents},
    {"%MP3_COM", "mp3_comment", TokenSource::Contents},
    {"%MP3_GEN", "mp3_genre", TokenSource::Contents},
    {"%MP3_TRK", "mp3_track", TokenSource::Contents},
    {"%IPTC_CAP", "iptc_caption", TokenSource::Contents},
    {"%IPTC_HDL", "iptc_headline", TokenSource::Contents},
    {"%IPTC_BYL", "iptc_byline", TokenSource::Contents},
    {"%IPTC_CRE", "iptc_credit", TokenSource::Contents},
    {"%IPTC_OBJ", "iptc_object_name", TokenSource::Contents},
    {"%IPTC_DAT", "iptc_date", TokenSource::Contents},
    {"%IPTC_CIT", "iptc_city", TokenSource::Contents},
    {"%IPTC_STA", "iptc_state", TokenSource::Contents},
    {"%IPTC_COU", "iptc_country", TokenSource::Contents},
    {"%IPTC_COP", "iptc_copyright", TokenSource::Contents},
}};

// The tokens' texts alone, in table order.
inline constexpr std::array<std::string_view, kTokenCount> kTokenTexts = [] {
    std::array<std::string_view, kTokenCount> texts{};
    for (std::size_t t = 0; t < kTokenCount; ++t)
        texts[t] = kTokens[t].text;
    return texts;
}();

inline constexpr std::string_view TokenText(Token t) {
    return kTokens[static_cast<std::size_t>(t)].text;
}

inline constexpr std::string_view TokenColumn(Token t) {
    return kTokens[static_cast<std::size_t>(t)].column;
}

// Bit i set when token i occurs in the text, ignoring case.
std::uint64_t TokensIn(std::string_view text);

// The tokens of a pattern in the order they occur, one per column: a token whose column an
// earlier one already gave is left out.
std::vector<Token> PatternColumns(std::string_view pattern);

// True when `token` occurs in `text`, ignoring case.
bool ContainsToken(std::string_view text, std::string_view token);

// The position of the first occurrence of `token` in `text` from `from` on, ignoring case; npos
// when there is none.
std::size_t FindToken(std::string_view text, std::string_view token, std::size_t from = 0);

// A pattern as pieces of its own text and token slots, split once: each token's value is later
// put into its slot as text and never searched for tokens again.
struct PatternPiece {
    std::string literal;
    int token = -1;  // a token slot, or -1 for literal text
};
// Finds the tokens as replacing them one after another in the table's order would find them in
// the pattern's own text: at a place where two could start, the earlier in the order is taken
// ("%NAMEX" is "%NAME" and "X"), and "%TIME", which stands for nothing, joins the text on both
// its sides, where a later token may then begin ("%%TIMEATTR" is "%ATTR").
std::vector<PatternPiece> SplitPattern(std::string_view pattern);

// Replaces every occurrence of `token` (ignoring case) in `line` by `value`. Returns true when the
// replacement may have made an occurrence of a later token that was not there before: the value
// holds a "%", or a "%" stands close enough before a replaced place to begin a token with the
// text that follows it.
bool ReplaceToken(std::string& line, std::string_view token, std::string_view value, std::string& scratch);

// The pattern with every backslash followed by "n" or "N" turned into a carriage return.
std::string ExpandLineBreaks(std::string_view pattern);

// The simple-mode pattern: "%NAME" and " %SIZE", " %DATE", " %TIME", " %ATTR" for the ticked
// boxes, in this order.
std::string MakePattern(bool size, bool date, bool time, bool attributes);

}  // namespace tabulo
