/*
 * Drives libarchive over a ByteSource through read, seek and skip callbacks that share one
 * position and one 64 KiB buffer. Each read hands libarchive at most 4 KiB, so the stop request is
 * checked often. The constructor switches the thread to a UTF-8 locale for name conversion and
 * opens the archive, and the destructor restores the previous locale. After construction,
 * NextEntry moves from entry to entry, and ReadData or CountData read the current entry's data.
 */
#include "metadata/ArchiveReader.h"

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <cstdio>

namespace tabulo {

namespace {

// Size of the buffer that each read from the source fills.
constexpr std::size_t kBlockSize = std::size_t{64} * 1024;
// At most this much is handed to libarchive per read: bzip2 turns 4 KiB of zeros into about 80 MB,
// a fraction of a second's work between two questions whether to stop.
constexpr std::size_t kSliceSize = std::size_t{4} * 1024;

using FilterSupport = int (*)(archive*);

// The decompression filters built into libarchive on this system. A filter that libarchive would
// run through an external program (it answers ARCHIVE_WARN when asked for it) is left out.
const std::vector<FilterSupport>& BuiltInFilters() {
    // Probed once and kept for the life of the program.
    static const std::vector<FilterSupport> filters = [] {
        std::vector<FilterSupport> usable;
        for (FilterSupport f :
             {archive_read_support_filter_gzip, archive_read_support_filter_bzip2, archive_read_support_filter_xz,
              archive_read_support_filter_lzma, archive_read_support_filter_lzip, archive_read_support_filter_zstd,
              archive_read_support_filter_lz4, archive_read_support_filter_compress}) {
            // Each filter is tried on a throwaway archive, and only an ARCHIVE_OK answer keeps it.
            archive* probe = archive_read_new();
            if (f(probe) == ARCHIVE_OK) usable.push_back(f);
            archive_read_free(probe);
        }
        return usable;
    }();
    return filters;
}

// A locale whose character set is UTF-8; none where the system has no such locale.
locale_t Utf8Locale() {
    // Made once and never freed. It is null when the system has no such locale, and then the
    // thread's locale is left as it is.
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

void EnableArchiveFormats(archive* a) {
    archive_read_support_format_7zip(a);
    archive_read_support_format_ar(a);
    archive_read_support_format_cab(a);
    archive_read_support_format_cpio(a);
    archive_read_support_format_iso9660(a);
    archive_read_support_format_lha(a);
    archive_read_support_format_rar(a);
    archive_read_support_format_rar5(a);
    archive_read_support_format_tar(a);
    archive_read_support_format_warc(a);
    archive_read_support_format_xar(a);
    // The seekable zip reader lists members from the central directory.
    archive_read_support_format_zip_seekable(a);
    for (FilterSupport f : BuiltInFilters())
        f(a);
}

}  // namespace

ArchiveReader::ArchiveReader(const ByteSource& source, Formats formats, StopRequest stop)
    : source_(source), stop_(std::move(stop)), buffer_(kBlockSize) {
    // `uselocale` returns the thread's current locale, which the destructor puts back.
    if (const locale_t utf8 = Utf8Locale()) previousLocale_ = uselocale(utf8);
    archive_ = archive_read_new();
    if (archive_ == nullptr) return;
    // The streaming zip reader would scan a member whose sizes follow its data to its end.
    if (formats == Formats::ZipOnly)
        archive_read_support_format_zip_seekable(archive_);
    else
        EnableArchiveFormats(archive_);
    // Every callback receives `this`, so this object must stay at its address while the archive is
    // in use.
    archive_read_set_read_callback(archive_, &ArchiveReader::Read);
    archive_read_set_seek_callback(archive_, &ArchiveReader::Seek);
    archive_read_set_skip_callback(archive_, &ArchiveReader::Skip);
    archive_read_set_callback_data(archive_, this);
    open_ = archive_read_open1(archive_) == ARCHIVE_OK;
}

ArchiveReader::~ArchiveReader() {
    if (archive_ != nullptr) archive_read_free(archive_);
    if (previousLocale_ != nullptr) uselocale(previousLocale_);
}

long ArchiveReader::Read(archive* a, void* self, const void** buffer) {
    auto* reader = static_cast<ArchiveReader*>(self);
    // Stop is checked before every read. A fatal error with ECANCELED ends libarchive's current
    // operation.
    if (reader->stop_ && reader->stop_()) {
        archive_set_error(a, ECANCELED, "stopped");
        return ARCHIVE_FATAL;
    }
    const std::int64_t at = reader->position_;
    // The buffer is refilled only when the position falls outside it. For example, with bytes [0,
    // 65536) held, a read at 70000 refills from 70000.
    if (at < reader->bufferStart_ || at >= reader->bufferStart_ + static_cast<std::int64_t>(reader->bufferFill_)) {
        reader->bufferStart_ = at;
        reader->bufferFill_ = reader->source_.ReadAt(at, reader->buffer_.data(), reader->buffer_.size());
    }
    const std::size_t offset = static_cast<std::size_t>(at - reader->bufferStart_);
    // At the end of the source the refill gets 0 bytes, so the slice is 0, which libarchive takes
    // as the end of the data.
    const std::size_t slice = std::min(kSliceSize, reader->bufferFill_ - offset);
    reader->position_ += static_cast<std::int64_t>(slice);
    *buffer = reader->buffer_.data() + offset;
    return static_cast<long>(slice);
}

std::int64_t ArchiveReader::Seek(archive*, void* self, std::int64_t offset, int whence) {
    auto* reader = static_cast<ArchiveReader*>(self);
    std::int64_t base = 0;
    // A whence value other than the three standard ones fails, as does a negative target. A target
    // past the end is allowed, and reads there return 0 bytes.
    if (whence == SEEK_CUR)
        base = reader->position_;
    else if (whence == SEEK_END)
        base = reader->source_.Size();
    else if (whence != SEEK_SET)
        return ARCHIVE_FATAL;
    const std::int64_t target = base + offset;
    if (target < 0) return ARCHIVE_FATAL;
    reader->position_ = target;
    return target;
}

std::int64_t ArchiveReader::Skip(archive*, void* self, std::int64_t request) {
    auto* reader = static_cast<ArchiveReader*>(self);
    // Clamps the skip to the bytes left, and a negative request skips nothing. The count actually
    // skipped is returned.
    const std::int64_t left = reader->source_.Size() - reader->position_;
    const std::int64_t skipped = request < 0 ? 0 : std::min(request, left < 0 ? 0 : left);
    reader->position_ += skipped;
    return skipped;
}

ArchiveReader::Next ArchiveReader::NextEntry() {
    if (!open_) return Next::Failed;
    const int result = archive_read_next_header(archive_, &entry_);
    // A warning still yields a usable entry.
    if (result == ARCHIVE_OK || result == ARCHIVE_WARN) return Next::Entry;
    entry_ = nullptr;
    // A retry result reports Skip with no current entry, and the caller may ask again.
    if (result == ARCHIVE_RETRY) return Next::Skip;
    if (result == ARCHIVE_EOF) return Next::End;
    return Next::Failed;
}

std::optional<std::string> ArchiveReader::ReadData(std::size_t limit) {
    std::string data;
    char chunk[16 * 1024];
    // Reads up to `limit` bytes of the current entry in 16 KiB chunks. The result is shorter when
    // the entry ends first, and empty on a read error.
    while (data.size() < limit) {
        const la_ssize_t got = archive_read_data(archive_, chunk, std::min(sizeof chunk, limit - data.size()));
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        data.append(chunk, static_cast<std::size_t>(got));
    }
    return data;
}

std::optional<std::int64_t> ArchiveReader::CountData() {
    const void* block = nullptr;
    std::size_t size = 0;
    la_int64_t offset = 0;
    std::int64_t end = 0;
    for (;;) {
        // The size is the farthest block end, which covers sparse data. For example, blocks at
        // offset 0 of size 100 and at offset 4096 of size 10 give 4106. Warnings are accepted and
        // worse results fail.
        const int result = archive_read_data_block(archive_, &block, &size, &offset);
        if (result == ARCHIVE_EOF) return end;
        if (result < ARCHIVE_WARN) return std::nullopt;
        end = std::max<std::int64_t>(end, offset + static_cast<std::int64_t>(size));
    }
}

bool ArchiveReader::IsTar() const {
    // The base mask lets every tar variant count as tar.
    return archive_ != nullptr && (archive_format(archive_) & ARCHIVE_FORMAT_BASE_MASK) == ARCHIVE_FORMAT_TAR;
}

std::string ArchiveReader::PathOf(archive_entry* entry) {
    // Prefers the UTF-8 name, then the raw bytes, and gives an empty name when neither is
    // available.
    if (const char* utf8 = archive_entry_pathname_utf8(entry)) return utf8;
    if (const char* bytes = archive_entry_pathname(entry)) return bytes;
    return {};
}

}  // namespace tabulo
