/*
 * Reads a folder's descript.ion into a table. Load finds the file by its exact name or by a
 * case-insensitive directory scan and reads at most 16 MiB. Parse then splits each line into an
 * upper-cased name and a shown description, and records each name's first line, so Lookup returns
 * that line's description.
 */
#include "metadata/DescriptIon.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

#include "metadata/ByteSource.h"
#include "metadata/TextDecoding.h"
#include "platform/Utf8.h"

namespace tabulo {

namespace {

// More than any real descript.ion holds; a larger file is read this far.
constexpr std::size_t kMaxDescriptIonBytes = std::size_t{16} * 1024 * 1024;

bool Exists(const std::string& path) {
    struct stat st {};
    // Anything but a folder counts, FIFOs and devices included; InputFile then refuses them, and
    // Load returns the reason.
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// The folder's descript.ion under its exact name or, failing that, under any casing of it
// (files copied from DOS volumes are often called DESCRIPT.ION).
std::string FindDescriptIon(const std::string& folder) {
    // folder is joined directly to the name, so it must be empty or end in '/'.
    std::string exact = folder + "descript.ion";
    if (Exists(exact)) return exact;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "." : folder.c_str()), ::closedir);
    if (!dir) return {};
    while (const dirent* e = ::readdir(dir.get())) {
        const std::string_view name(e->d_name);
        // The first entry readdir gives with a matching name is taken.
        if (name.size() == 12 && text::AsciiUpper(name) == "DESCRIPT.ION" && Exists(folder + e->d_name)) {
            return folder + e->d_name;
        }
    }
    return {};
}

}  // namespace

void SplitDescriptIonLine(std::string_view line, std::string& name, std::string& description) {
    if (!line.empty() && line.front() == '"') {
        const std::size_t close = line.find('"', 1);
        if (close == std::string_view::npos) {
            name.clear();
            // With an unclosed quote there is no name, and the description starts after the quote
            // and one more character.
            description = line.size() > 2 ? std::string(line.substr(2)) : std::string();
        } else {
            name = line.substr(1, close - 1);
            // The character after the closing quote is skipped as the separator: "\"my file.txt\"
            // Notes" gives the name my file.txt and the description Notes.
            description = close + 2 < line.size() ? std::string(line.substr(close + 2)) : std::string();
        }
        return;
    }
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) {
        name.clear();
        description = line;
    } else {
        name = line.substr(0, space);
        // Only the first space separates, so "a.txt  hi" keeps the description " hi"; a line with
        // no space has an empty name.
        description = line.substr(space + 1);
    }
}

void DescriptIonTable::Clear() {
    present_ = false;
    names_.clear();
    descriptions_.clear();
    firstLine_.clear();
}

void DescriptIonTable::Parse(std::string_view text) {
    Clear();
    present_ = true;
    std::string name;
    std::string description;
    for (std::string_view line : text::SplitLines(text)) {
        SplitDescriptIonLine(line, name, description);
        names_.push_back(utf8::ToUpper(name));
        descriptions_.push_back(text::ShownText(description));
        // emplace keeps an existing entry, so for a repeated name the first line wins; lines with
        // empty names are stored too.
        firstLine_.emplace(names_.back(), names_.size() - 1);
    }
}

std::optional<ReadFailure> DescriptIonTable::Load(const std::string& folder) {
    Clear();
    const std::string path = FindDescriptIon(folder);
    if (path.empty()) return std::nullopt;
    const InputFile file(path);
    if (!file.IsOpen()) {
        const std::string reason = file.FailureReason();
        if (reason.empty()) return std::nullopt;
        return ReadFailure{path, reason};
    }
    Parse(file.Head(kMaxDescriptIonBytes));
    return std::nullopt;
}

std::optional<std::string> DescriptIonTable::Lookup(std::string_view fileName) const {
    if (!present_) return std::nullopt;
    const auto it = firstLine_.find(utf8::ToUpper(fileName));
    if (it == firstLine_.end()) return std::nullopt;
    return descriptions_[it->second];
}

}  // namespace tabulo
