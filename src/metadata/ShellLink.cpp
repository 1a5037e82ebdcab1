/*
 * Extracts the target path of a shell link file. ShellLinkTarget checks the header size and class
 * id, then walks the blocks the link flags announce: it skips the ID list, asks LinkInfoTarget for
 * a local or network path in the LinkInfo block, and failing that uses the relative path from the
 * string data. Each result is cut to 260 characters, and a field that cannot be read ends the
 * search with an empty string.
 */
#include "metadata/ShellLink.h"

#include <algorithm>
#include <optional>

#include "metadata/BinaryView.h"
#include "metadata/ByteSource.h"
#include "metadata/TextDecoding.h"
#include "platform/Utf8.h"

namespace tabulo {

namespace {

constexpr std::uint32_t kHeaderSize = 0x4C;
constexpr std::string_view kShellLinkClsid{"\x01\x14\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46", 16};

enum LinkFlags : std::uint32_t {
    kHasLinkTargetIdList = 0x1,
    kHasLinkInfo = 0x2,
    kHasName = 0x4,
    kHasRelativePath = 0x8,
    kIsUnicode = 0x80,
    kForceNoLinkInfo = 0x100,
};
enum LinkInfoFlags : std::uint32_t {
    kVolumeIdAndLocalBasePath = 0x1,
    kCommonNetworkRelativeLinkAndPathSuffix = 0x2,
};

// Shell links hold a few kilobytes at most; a larger file is read this far.
constexpr std::size_t kMaxLinkBytes = std::size_t{1024} * 1024;
constexpr std::size_t kMaxPathChars = 260;

// A NUL-terminated string of 8-bit characters at offset within block (to the block's end when
// no NUL follows).
std::optional<std::string> AnsiStringAt(const BinaryView& block, std::size_t offset) {
    if (offset >= block.Size()) return std::nullopt;
    const std::string_view rest = block.Bytes().substr(offset);
    // With no NUL, find gives npos and the rest of the block is taken.
    return text::ShownText(rest.substr(0, rest.find('\0')));
}

// A NUL-terminated UTF-16 string at offset within block.
std::optional<std::string> UnicodeStringAt(const BinaryView& block, std::size_t offset) {
    if (offset >= block.Size()) return std::nullopt;
    const std::string_view rest = block.Bytes().substr(offset);
    std::size_t end = 0;
    // The scan moves in two-byte units and stops at an aligned pair of NULs or when fewer than two
    // bytes remain, so "A\0B\0\0\0" gives end 4.
    while (end + 1 < rest.size() && (rest[end] != '\0' || rest[end + 1] != '\0'))
        end += 2;
    return text::ShownText(utf8::FromUtf16Le(rest.substr(0, end)));
}

std::string JoinPath(const std::string& base, const std::string& suffix) {
    if (suffix.empty()) return base;
    // For example, "C:\Docs" and "a.txt" give "C:\Docs\a.txt", while a base already ending in a
    // backslash gets none added.
    if (!base.empty() && base.back() == '\\') return base + suffix;
    return base + '\\' + suffix;
}

// The common path suffix of a LinkInfo block.
std::string PathSuffix(const BinaryView& info, std::uint32_t headerSize) {
    std::optional<std::string> suffix;
    if (headerSize >= 0x24) {
        // The Unicode suffix is used only with a header of at least 0x24 bytes and a non-zero
        // offset; an offset outside the block falls back to the 8-bit suffix.
        if (const auto off = info.U32Le(32); off && *off != 0) suffix = UnicodeStringAt(info, *off);
    }
    if (!suffix) {
        if (const auto off = info.U32Le(24)) suffix = AnsiStringAt(info, *off);
    }
    return suffix.value_or(std::string());
}

// The target named by a LinkInfo block: local base path, else network share, each with the
// common path suffix.
std::string LinkInfoTarget(const BinaryView& info) {
    const auto headerSize = info.U32Le(4);
    const auto flags = info.U32Le(8);
    if (!headerSize || !flags) return {};
    if (*flags & kVolumeIdAndLocalBasePath) {
        std::optional<std::string> base;
        if (*headerSize >= 0x24) {
            if (const auto off = info.U32Le(28); off && *off != 0) base = UnicodeStringAt(info, *off);
        }
        if (!base) {
            if (const auto off = info.U32Le(16)) base = AnsiStringAt(info, *off);
        }
        // An empty local path falls through to the network share.
        if (base && !base->empty()) return JoinPath(*base, PathSuffix(info, *headerSize));
    }
    if (*flags & kCommonNetworkRelativeLinkAndPathSuffix) {
        const auto linkOffset = info.U32Le(20);
        if (!linkOffset || *linkOffset >= info.Size()) return {};
        const auto linkSize = info.U32Le(*linkOffset);
        if (!linkSize) return {};
        const BinaryView link(
            info.Bytes().substr(*linkOffset, std::min<std::size_t>(*linkSize, info.Size() - *linkOffset)));
        std::optional<std::string> share;
        const auto netNameOffset = link.U32Le(8);
        // With a name offset above 0x14, the Unicode name at the offset stored at 20 is tried
        // first; when it cannot be read, the 8-bit name at the name offset is used.
        if (netNameOffset && *netNameOffset > 0x14) {
            if (const auto off = link.U32Le(20)) share = UnicodeStringAt(link, *off);
        }
        if (!share && netNameOffset) share = AnsiStringAt(link, *netNameOffset);
        if (share && !share->empty()) return JoinPath(*share, PathSuffix(info, *headerSize));
    }
    return {};
}

std::string FirstPathChars(const std::string& path) {
    return std::string(utf8::FirstChars(path, kMaxPathChars));
}

}  // namespace

std::string ShellLinkTarget(std::string_view bytes) {
    const BinaryView link(bytes);
    if (link.U32Le(0) != kHeaderSize || link.Slice(4, 16) != kShellLinkClsid) return {};
    const auto flags = link.U32Le(20);
    if (!flags) return {};
    std::size_t pos = kHeaderSize;
    if (*flags & kHasLinkTargetIdList) {
        const auto idListSize = link.U16Le(pos);
        if (!idListSize) return {};
        // The ID list is skipped by its 16-bit size plus the two bytes of the size itself.
        pos += 2 + *idListSize;
    }
    if (*flags & kHasLinkInfo) {
        const auto infoSize = link.U32Le(pos);
        // The whole LinkInfo block must lie within the data, or the link yields nothing.
        if (!infoSize || *infoSize < 4 || !link.Has(pos, *infoSize)) return {};
        // With kForceNoLinkInfo set, the block is still skipped but not used.
        if (!(*flags & kForceNoLinkInfo)) {
            const std::string target = LinkInfoTarget(BinaryView(bytes.substr(pos, *infoSize)));
            if (!target.empty()) return FirstPathChars(target);
        }
        pos += *infoSize;
    }
    // The string data: the name comes before the relative path, each a 16-bit character count
    // and the characters.
    const std::size_t charSize = (*flags & kIsUnicode) ? 2 : 1;
    if (*flags & kHasName) {
        const auto count = link.U16Le(pos);
        if (!count) return {};
        // The name is skipped; its count is in characters, two bytes each when kIsUnicode is set.
        pos += 2 + std::size_t{*count} * charSize;
    }
    if (*flags & kHasRelativePath) {
        const auto count = link.U16Le(pos);
        if (!count) return {};
        const auto chars = link.Slice(pos + 2, std::size_t{*count} * charSize);
        if (!chars) return {};
        const std::string path = charSize == 2 ? text::ShownText(utf8::FromUtf16Le(*chars)) : text::ShownText(*chars);
        return FirstPathChars(path);
    }
    return {};
}

std::string ShortcutComment(const std::string& path) {
    const InputFile file(path);
    if (!file.IsOpen()) return {};
    return ShortcutComment(static_cast<const ByteSource&>(file));
}

std::string ShortcutComment(const ByteSource& file) {
    return ShellLinkTarget(file.Head(kMaxLinkBytes));
}

}  // namespace tabulo
