/*
 * Builds test inputs byte by byte. Little- and big-endian integer encoders feed fixed-layout
 * builders for ID3v1 tags, version resources inside a PE image, IPTC records inside JPEG and TIFF
 * containers, and shell links. MakeArchive drives libarchive's writer into a memory buffer, and
 * ZeroBomb uses it to chain many bzip2 streams. Nested version blocks are built innermost first,
 * because a block's length is only known once its children are appended. No function keeps state
 * between calls.
 */
#include "Fixtures.h"

#include <archive.h>
#include <archive_entry.h>

#include <stdexcept>

namespace tabulo::test {

// Low byte first, and bits above 16 are dropped, so U16Le(0x12345) gives the bytes 0x45 0x23.
std::string U16Le(unsigned v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}
// Joins the two 16-bit halves low half first, so U32Le(0x11223344) yields 44 33 22 11.
std::string U32Le(std::uint32_t v) {
    return U16Le(v & 0xFFFF) + U16Le(v >> 16);
}
// High byte first; the big-endian JPEG, IPTC and TIFF fields are built from this and U32Be.
std::string U16Be(unsigned v) {
    return {static_cast<char>((v >> 8) & 0xFF), static_cast<char>(v & 0xFF)};
}
std::string U32Be(std::uint32_t v) {
    return U16Be(v >> 16) + U16Be(v & 0xFFFF);
}

// Widens each byte to a 16-bit unit with a zero high byte, so only ASCII input gives proper
// UTF-16. No terminator is added; callers append U16Le(0) where one is needed.
std::string Utf16(std::string_view ascii) {
    std::string out;
    for (char c : ascii)
        out += U16Le(static_cast<unsigned char>(c));
    return out;
}

namespace {

// Truncates text to length, or NUL-pads it, so the field is always exactly length bytes.
std::string Fixed(std::string_view text, std::size_t length) {
    std::string field(text.substr(0, length));
    field.resize(length, '\0');
    return field;
}

// Appends zero bytes until the size is a multiple of 4; the version-block layout aligns the value
// and each child on that boundary.
void PadTo4(std::string& s) {
    while (s.size() % 4 != 0)
        s.push_back('\0');
}

// One block of a version resource: length, value length, type, key, value, children.
std::string VersionBlock(std::string_view key, const std::string& value, unsigned valueLength, bool text,
                         const std::vector<std::string>& children) {
    // The first two bytes hold a placeholder length that is patched once the value and children
    // are in. For key "Translation" the header is 6 + 22 + 2 = 30 bytes, padded to 32, and the
    // 4-byte value brings it to 36.
    std::string body = U16Le(0) + U16Le(valueLength) + U16Le(text ? 1 : 0) + Utf16(key) + U16Le(0);
    PadTo4(body);
    body += value;
    for (const std::string& child : children) {
        PadTo4(body);
        body += child;
    }
    // The length covers the header, key, padding, value and children; no padding is added after
    // the last child or after a childless value.
    body.replace(0, 2, U16Le(static_cast<unsigned>(body.size())));
    return body;
}

}  // namespace

std::string Id3v1Tag(std::string_view title, std::string_view artist, std::string_view album, std::string_view year,
                     std::string_view comment, int track, int genre, std::string_view magic) {
    // 3 + 3*30 + 4 + 29 + 2 = 128 bytes; the 29-byte comment field leaves the byte after it for
    // the track number.
    std::string tag =
        Fixed(magic, 3) + Fixed(title, 30) + Fixed(artist, 30) + Fixed(album, 30) + Fixed(year, 4) + Fixed(comment, 29);
    tag.push_back(static_cast<char>(track));
    tag.push_back(static_cast<char>(genre));
    return tag;
}

// Each string becomes a text block whose value length counts UTF-16 units including the
// terminator, so "2.0" gives 4. The strings go into the table block, and the table goes into
// StringFileInfo; the translation pair is a 4-byte binary value. The fixed part is a 4-byte word
// plus 48 zero bytes, matching the stated value length of 52.
std::string VersionInfoBlock(const VersionStrings& v) {
    std::vector<std::string> strings;
    for (const auto& [name, value] : v.strings) {
        strings.push_back(
            VersionBlock(name, Utf16(value) + U16Le(0), static_cast<unsigned>(value.size() + 1), true, {}));
    }
    const std::string table = VersionBlock(v.table, "", 0, true, strings);
    const std::string stringFileInfo = VersionBlock("StringFileInfo", "", 0, true, {table});
    const std::string translation = VersionBlock("Translation", U16Le(v.language) + U16Le(v.codePage), 4, false, {});
    const std::string varFileInfo = VersionBlock("VarFileInfo", "", 0, true, {translation});
    std::string fixed = U32Le(0xFEEF04BD) + std::string(48, '\0');
    return VersionBlock("VS_VERSION_INFO", fixed, 52, false, {stringFileInfo, varFileInfo});
}

std::string PeWithVersion(const std::string& versionBlock, bool pe64) {
    constexpr std::uint32_t kPeOffset = 0x40;
    constexpr std::uint32_t kSectionRva = 0x1000;
    constexpr std::uint32_t kSectionFile = 0x200;
    const unsigned optionalSize = pe64 ? 240 : 224;

    // Resource table: type 16 -> name 1 -> language 0x409 -> data entry -> version block.
    std::string rsrc;
    // Each directory is a 16-byte header (no named entries, one id entry) plus one 8-byte entry,
    // 24 bytes in all. That is why the later ones sit at 0x18 and 0x30 and the data entry at 0x48;
    // the high bit in the target marks a subdirectory.
    auto directory = [](std::uint32_t id, std::uint32_t target) {
        return std::string(12, '\0') + U16Le(0) + U16Le(1) + U32Le(id) + U32Le(target);
    };
    rsrc += directory(16, 0x80000000u | 0x18);
    rsrc += directory(1, 0x80000000u | 0x30);
    rsrc += directory(0x409, 0x48);
    // The data entry gives the block's RVA as section RVA plus 0x58, right after the three
    // directories and this 16-byte entry.
    rsrc += U32Le(kSectionRva + 0x58) + U32Le(static_cast<std::uint32_t>(versionBlock.size())) + U32Le(0) + U32Le(0);
    rsrc += versionBlock;
    PadTo4(rsrc);

    // The first 0x40 bytes hold the two-byte signature and, at 0x3C, the offset of the PE header
    // that follows them.
    std::string file(kPeOffset, '\0');
    file[0] = 'M';
    file[1] = 'Z';
    file.replace(0x3C, 4, U32Le(kPeOffset));
    file += std::string("PE\0\0", 4);
    file +=
        U16Le(pe64 ? 0x8664 : 0x14C) + U16Le(1) + U32Le(0) + U32Le(0) + U32Le(0) + U16Le(optionalSize) + U16Le(0x2022);
    std::string optional(optionalSize, '\0');
    optional.replace(0, 2, U16Le(pe64 ? 0x20B : 0x10B));
    // The data-directory count sits at 92 in the 32-bit optional header and at 108 in the 64-bit
    // one. The directories follow it at 8 bytes each, so entry 2 gets the section's RVA and size.
    const std::size_t countAt = pe64 ? 108 : 92;
    optional.replace(countAt, 4, U32Le(16));
    optional.replace(countAt + 4 + 2 * 8, 8, U32Le(kSectionRva) + U32Le(static_cast<std::uint32_t>(rsrc.size())));
    file += optional;
    // One 40-byte section header: 8-byte name, virtual size, RVA, raw size, raw offset, then 16
    // zero bytes for the remaining fields.
    file += std::string(".rsrc\0\0\0", 8) + U32Le(static_cast<std::uint32_t>(rsrc.size())) + U32Le(kSectionRva) +
            U32Le(static_cast<std::uint32_t>(rsrc.size())) + U32Le(kSectionFile) + std::string(16, '\0');
    // The headers end at 0x170 even for 64-bit, so padding to 0x200 puts the resource data at the
    // raw offset recorded above.
    file.resize(kSectionFile, '\0');
    file += rsrc;
    return file;
}

std::string Dataset(int number, std::string_view data) {
    // 0x1C and record number 2, then the dataset number as one byte and the data size as a 16-bit
    // big-endian count.
    std::string d = {'\x1C', '\x02', static_cast<char>(number)};
    d += U16Be(static_cast<unsigned>(data.size()));
    d += data;
    return d;
}

std::string JpegWithIptc(const std::string& datasets, std::size_t padding) {
    std::string file = "\xFF\xD8";
    // Filler segments (APP1) of at most 65,000 bytes each, zero-filled.
    while (padding > 0) {
        // A segment's length counts its own two length bytes, so capping data at 65,000 keeps it
        // within 16 bits. Padding of 150,000 gives segments of 65,000, 65,000 and 20,000 bytes.
        const std::size_t chunk = std::min<std::size_t>(padding, 65000);
        file += "\xFF\xE1" + U16Be(static_cast<unsigned>(chunk + 2)) + std::string(chunk, '\0');
        padding -= chunk;
    }
    // An image resource with id 0x0404, an empty two-byte name, a 32-bit size and the datasets,
    // then padded to an even size.
    std::string resource =
        "8BIM" + U16Be(0x0404) + std::string(2, '\0') + U32Be(static_cast<std::uint32_t>(datasets.size())) + datasets;
    if (resource.size() % 2) resource.push_back('\0');
    // The identifier includes its NUL, hence the explicit length of 14.
    const std::string payload = std::string("Photoshop 3.0\0", 14) + resource;
    file += "\xFF\xED" + U16Be(static_cast<unsigned>(payload.size() + 2)) + payload;
    file += "\xFF\xD9";
    return file;
}

std::string TiffWithIptc(const std::string& block, bool bigEndian, int directories) {
    auto u16 = [bigEndian](unsigned v) { return bigEndian ? U16Be(v) : U16Le(v); };
    auto u32 = [bigEndian](std::uint32_t v) { return bigEndian ? U32Be(v) : U32Le(v); };
    std::string file = bigEndian ? "MM" : "II";
    file += u16(42) + u32(8);
    // Directories follow each other directly, so the next one starts after the 2-byte count, 12
    // bytes per entry and the 4-byte next offset. From offset 8, a one-entry directory ends at 26;
    // the last directory's next offset is 0.
    for (int d = 1; d <= directories; ++d) {
        const bool last = d == directories;
        const std::uint32_t start = static_cast<std::uint32_t>(file.size());
        const unsigned entries = last ? 2 : 1;
        const std::uint32_t next = last ? 0 : start + 2 + entries * 12 + 4;
        file += u16(entries);
        file += u16(256) + u16(4) + u32(1) + u32(64);  // ImageWidth
        if (last) {
            const std::uint32_t blockAt = start + 2 + entries * 12 + 4;
            // The count is in 4-byte units rounded up, so a 10-byte block gives 3; the block is
            // placed right after this last directory.
            file += u16(33723) + u16(4) + u32(static_cast<std::uint32_t>((block.size() + 3) / 4)) + u32(blockAt);
        }
        file += u32(next);
    }
    file += block;
    while (file.size() % 4)
        file.push_back('\0');
    return file;
}

// The flags computed first decide which optional parts a reader expects: the ID list, LinkInfo and
// relative path are appended only when their flag is set.
std::string ShellLink(const LinkParts& parts) {
    constexpr std::uint32_t kHasIdList = 0x1, kHasLinkInfo = 0x2, kHasRelativePath = 0x8, kIsUnicode = 0x80;
    std::uint32_t flags = 0;
    if (parts.withIdList) flags |= kHasIdList;
    // LinkInfo is written only for a local base path or a network name; a suffix alone does not
    // produce one.
    const bool linkInfo = !parts.localBase.empty() || !parts.netName.empty();
    if (linkInfo) flags |= kHasLinkInfo;
    if (!parts.relativePath.empty()) flags |= kHasRelativePath;
    if (parts.unicodeStrings) flags |= kIsUnicode;

    // A 0x4C-byte header: size, 16 fixed bytes, flags and attributes (28 bytes), then 48 zero
    // bytes.
    std::string link = U32Le(0x4C) +
                       std::string("\x01\x14\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46", 16) +
                       U32Le(flags) + U32Le(0x20) + std::string(76 - 28, '\0');
    if (parts.withIdList) link += U16Le(4) + U16Le(2) + U16Le(0);  // one empty item and the terminator
    if (linkInfo) {
        // Header of 0x24 bytes with the Unicode offsets, then the volume id, the ANSI strings,
        // the network link and the Unicode strings.
        std::string body;
        // Every offset placed below counts from the start of LinkInfo, past a header of 0x1C
        // bytes, or 0x24 with the two Unicode offset fields.
        const std::uint32_t headerSize = parts.unicodeStrings ? 0x24 : 0x1C;
        std::uint32_t infoFlags = 0;
        std::string tail;
        // Appends bytes to the tail and returns where they will sit: header size plus what was
        // placed before, so the first call returns 0x24 when Unicode strings are on.
        auto place = [&](const std::string& bytes) {
            const std::uint32_t at = headerSize + static_cast<std::uint32_t>(tail.size());
            tail += bytes;
            return at;
        };
        std::uint32_t volumeAt = 0, baseAt = 0, netAt = 0, suffixAt = 0, baseUAt = 0, suffixUAt = 0;
        if (!parts.localBase.empty()) {
            infoFlags |= 1;
            // A 17-byte volume id whose label offset 0x10 points at its final NUL, so the label is
            // empty.
            volumeAt = place(U32Le(0x11) + U32Le(3) + U32Le(0x1234) + U32Le(0x10) + std::string(1, '\0'));
            baseAt = place(parts.localBase + '\0');
            if (parts.unicodeStrings) baseUAt = place(Utf16(parts.localBase) + U16Le(0));
        }
        if (!parts.netName.empty()) {
            infoFlags |= 2;
            const std::string name = parts.netName + '\0';
            // Network link of a 0x14-byte header plus the NUL-terminated name, whose offset 0x14
            // points just past that header.
            netAt = place(U32Le(static_cast<std::uint32_t>(0x14 + name.size())) + U32Le(0) + U32Le(0x14) + U32Le(0) +
                          U32Le(0x20000) + name);
        }
        suffixAt = place(parts.suffix + '\0');
        if (parts.unicodeStrings) suffixUAt = place(Utf16(parts.suffix) + U16Le(0));
        // Offsets of absent parts stay 0; the first field is a size placeholder.
        body = U32Le(0) + U32Le(headerSize) + U32Le(infoFlags) + U32Le(volumeAt) + U32Le(baseAt) + U32Le(netAt) +
               U32Le(suffixAt);
        if (parts.unicodeStrings) body += U32Le(baseUAt) + U32Le(suffixUAt);
        body += tail;
        // The real size is known only once the tail is appended.
        body.replace(0, 4, U32Le(static_cast<std::uint32_t>(body.size())));
        link += body;
    }
    if (!parts.relativePath.empty()) {
        // The count is in characters, so Unicode text doubles the bytes that follow it.
        link += U16Le(static_cast<unsigned>(parts.relativePath.size()));
        link += parts.unicodeStrings ? Utf16(parts.relativePath) : parts.relativePath;
    }
    link += U32Le(0);  // no extra data
    return link;
}

// Kinds other than zip, 7z, gz and bz2 fall through to restricted pax tar, gzipped only for
// "tar.gz".
std::string MakeArchive(std::string_view kind, const std::vector<std::pair<std::string, std::string>>& members,
                        std::int64_t mtime) {
    archive* a = archive_write_new();
    if (kind == "zip") {
        archive_write_set_format_zip(a);
    } else if (kind == "7z") {
        archive_write_set_format_7zip(a);
    } else if (kind == "gz" || kind == "bz2") {
        archive_write_set_format_raw(a);
        if (kind == "gz")
            archive_write_add_filter_gzip(a);
        else
            archive_write_add_filter_bzip2(a);
    } else {
        archive_write_set_format_pax_restricted(a);
        if (kind == "tar.gz") archive_write_add_filter_gzip(a);
    }
    // A fixed buffer of 4 MiB, plus 1 KiB per member, plus twice each member's data; only the used
    // bytes are returned.
    std::vector<char> buffer(4 * 1024 * 1024 + members.size() * 1024);
    for (const auto& m : members)
        buffer.resize(buffer.size() + m.second.size() * 2);
    std::size_t used = 0;
    if (archive_write_open_memory(a, buffer.data(), buffer.size(), &used) != ARCHIVE_OK) {
        throw std::runtime_error(archive_error_string(a));
    }
    for (const auto& [name, data] : members) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, name.c_str());
        // A trailing slash makes a folder entry, written with size 0 and no data even if data was
        // given.
        const bool folder = !name.empty() && name.back() == '/';
        archive_entry_set_filetype(e, folder ? AE_IFDIR : AE_IFREG);
        archive_entry_set_perm(e, folder ? 0755 : 0644);
        archive_entry_set_size(e, folder ? 0 : static_cast<la_int64_t>(data.size()));
        archive_entry_set_mtime(e, static_cast<time_t>(mtime), 0);
        if (archive_write_header(a, e) != ARCHIVE_OK) throw std::runtime_error(archive_error_string(a));
        if (!folder && !data.empty()) archive_write_data(a, data.data(), data.size());
        archive_entry_free(e);
    }
    // Closing writes the format's trailing structures, so used is read only after it.
    archive_write_close(a);
    archive_write_free(a);
    return std::string(buffer.data(), used);
}

std::string ZeroBomb(int streams) {
    // 512 * 1800 = 921,600 bytes per stream.
    constexpr std::size_t kStreamBytes = 512 * 1800;
    // A ustar header of one member that fills every stream but the end-of-archive blocks.
    std::string header(512, '\0');
    auto field = [&header](std::size_t offset, std::string_view text) { header.replace(offset, text.size(), text); };
    // Writes value as digits octal digits, zero-filled on the left; digits that do not fit are
    // dropped.
    auto octal = [](std::uint64_t value, int digits) {
        std::string text(static_cast<std::size_t>(digits), '0');
        for (int i = digits - 1; i >= 0 && value > 0; --i, value /= 8)
            text[static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 8);
        return text;
    };
    field(0, "zeros.bin");
    field(100, "0000644");
    field(108, "0000000");
    field(116, "0000000");
    // Streams times 921,600 minus 1536 leaves room for this header and the two end-of-archive
    // blocks. For 2,000 streams that is 1,843,198,464 bytes.
    field(124, octal(static_cast<std::uint64_t>(streams) * kStreamBytes - 1536, 11));
    field(136, octal(1136073600, 11));
    field(156, "0");
    field(257, "ustar");
    field(263, "00");
    // The checksum is summed with its own field set to eight spaces, then written as six octal
    // digits, a NUL and a space.
    field(148, "        ");
    unsigned sum = 0;
    for (const char c : header)
        sum += static_cast<unsigned char>(c);
    field(148, octal(sum, 6));
    header[154] = '\0';
    header[155] = ' ';
    // The first stream carries the header padded with zeros to 921,600 bytes. The zero stream is
    // compressed once and its bytes copied, so the decompressed concatenation continues the
    // member's data.
    std::string bomb = MakeArchive("bz2", {{"head", header + std::string(kStreamBytes - 512, '\0')}});
    const std::string zeros = MakeArchive("bz2", {{"zeros", std::string(kStreamBytes, '\0')}});
    for (int i = 1; i < streams; ++i)
        bomb += zeros;
    return bomb;
}

}  // namespace tabulo::test
