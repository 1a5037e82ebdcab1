/*
 * Finds a file's AutoComment: the folder's descript.ion table is asked first, and only when it
 * gives nothing is the file opened once and handed to the single reader that its upper-cased
 * extension and the settings' switches select. CheckDesctriptIonFile loads the table and remembers
 * its folder, so only files of that folder use it; BeginRun and EndRun empty it. Image captions
 * are returned cut to 255 characters, while the IPTC record keeps a copy shaped by the caption
 * mode. A file that is there but unreadable is reported to the observer when one was given.
 */
#include "metadata/AutoComments.h"

#include "engine/EntryOrder.h"
#include "metadata/HtmlTitle.h"
#include "metadata/ID3Tag.h"
#include "metadata/IniFile.h"
#include "metadata/Iptc.h"
#include "metadata/ShellLink.h"
#include "metadata/VersionInfo.h"
#include "metadata/ZipText.h"
#include "platform/Utf8.h"

namespace tabulo {

namespace {

// A caption of up to 256 characters is kept whole; a longer one is cut to one fewer, so 300
// characters become 255.
constexpr std::size_t kLongestWholeCaption = 256;

bool OneOf(const std::string& extension, std::initializer_list<std::string_view> set) {
    for (std::string_view e : set) {
        if (extension == e) return true;
    }
    return false;
}

enum class Source { None, Version, Zip, Html, Image, Mp3, Url, Shortcut };

// The source that reads a file: the first, in this order, whose switch is on and whose extensions
// hold the file's (the sets do not overlap, so at most one matches).
Source SourceFor(const std::string& extension, const ListSettings& settings) {
    if (settings.cbEXE && OneOf(extension, {".EXE", ".DLL"})) return Source::Version;
    if (settings.cbZip && extension == ".ZIP") return Source::Zip;
    if (settings.cbHTML && OneOf(extension, {".HTM", ".HTML", ".DHTML", ".SHTML", ".ASP", ".ASPX"}))
        return Source::Html;
    if (settings.cbImage && OneOf(extension, {".JPG", ".TIF", ".PSD"})) return Source::Image;
    if (settings.cbMPEG && OneOf(extension, {".MP3", ".MP2", ".MPG"})) return Source::Mp3;
    if (settings.cbURL && extension == ".URL") return Source::Url;
    if (settings.cbLNK && extension == ".LNK") return Source::Shortcut;
    return Source::None;
}

// Each search resumes after the inserted text, so a replacement that contains `from` is not
// scanned again.
void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    for (std::size_t p = 0; (p = s.find(from, p)) != std::string::npos; p += to.size())
        s.replace(p, from.size(), to);
}

}  // namespace

std::string ShapeCaption(std::string caption, int mode, int maxLength) {
    // Mode 2 counts characters, not bytes, and a negative maxLength leaves the caption uncut.
    if (mode == 0) {
        // An LF CR pair becomes one blank before lone breaks are replaced; a CR LF pair is not
        // matched here and ends up as two blanks.
        ReplaceAll(caption, "\n\r", " ");
        ReplaceAll(caption, "\r", " ");
        ReplaceAll(caption, "\n", " ");
    } else if (mode == 2 && maxLength >= 0 && utf8::CharCount(caption) > static_cast<std::size_t>(maxLength)) {
        caption = utf8::FirstChars(caption, static_cast<std::size_t>(maxLength));
    }
    return caption;
}

std::string ImageCaptionComment(const std::string& path, const ListSettings& settings, TIPTCData& iptc) {
    const InputFile file(path);
    // With no slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the
    // name.
    const std::string name = path.substr(path.find_last_of('/') + 1);
    return ImageCaptionComment(file, utf8::ToUpper(ExtensionOf(name)), settings, iptc);
}

std::string ImageCaptionComment(const ByteSource& file, std::string_view upperExtension, const ListSettings& settings,
                                TIPTCData& iptc) {
    ReadIPTC(file, upperExtension, iptc);
    std::string caption = iptc.Caption;
    if (utf8::CharCount(caption) > kLongestWholeCaption) caption = utf8::FirstChars(caption, kLongestWholeCaption - 1);
    // The record gets the shaped caption, while the returned comment keeps the cut but unshaped
    // one.
    iptc.Caption = ShapeCaption(caption, settings.LongCaption, settings.MaxCaptionLength);
    return caption;
}

void FileAutoComments::BeginRun() {
    table_.Clear();
    tableFolder_.clear();
}

void FileAutoComments::EndRun() {
    // Ending a run drops the table just as beginning one does.
    BeginRun();
}

void FileAutoComments::CheckDesctriptIonFile(const std::string& folder) {
    tableFolder_ = folder;
    if (tableFolder_.empty() || tableFolder_.back() != '/') tableFolder_ += '/';
    const std::optional<ReadFailure> failure = table_.Load(tableFolder_);
    if (failure && observer_) observer_->FileUnreadable(failure->path, failure->reason);
}

std::string FileAutoComments::AutoComments(const std::string& path, const ListSettings& settings,
                                           MetadataRecords& records) {
    const std::size_t slash = path.find_last_of('/');
    const std::string_view name =
        slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
    // The folder keeps its trailing slash; a path with no slash gives an empty folder, which never
    // equals the stored folder, since that always ends in '/'.
    const std::string_view folder = std::string_view(path).substr(0, path.size() - name.size());
    const std::string extension = utf8::ToUpper(ExtensionOf(name));

    std::string comment;
    // The table belongs to the folder it was read for; files of other folders get nothing from it.
    if (table_.Present() && folder == tableFolder_) comment = table_.Lookup(name).value_or(std::string());

    // An empty description counts like a missing line and lets the sources try.
    if (!comment.empty()) return comment;
    const Source source = SourceFor(extension, settings);
    if (source == Source::None) return comment;
    // The file is opened once, for the one source that reads it.
    const InputFile file(path);
    if (!file.IsOpen()) {
        const std::string reason = file.FailureReason();
        // A missing file has an empty reason and is not reported.
        if (!reason.empty() && observer_) observer_->FileUnreadable(path, reason);
        return comment;
    }
    switch (source) {
        case Source::Version:
            return ReadVersionInfo(file, records.version);
        case Source::Zip:
            return ZipTextComment(file);
        case Source::Html:
            return HtmlTitleFromSource(file);
        case Source::Image:
            return ImageCaptionComment(file, extension, settings, records.iptc);
        case Source::Mp3:
            return MP3Comment(file, records.id3);
        case Source::Url:
            return UrlComment(file);
        case Source::Shortcut:
            return ShortcutComment(file);
        case Source::None:
            break;
    }
    return comment;
}

}  // namespace tabulo
