/*
 * Walks the folders of a run and turns each folder's files into entry lists for the printer.
 * SearchCurrentDirectory and SearchRecursive open the start folder; Visit either records the
 * folder's name for the folders-only layout or calls ScanFolder, then, within the depth limit,
 * collects subfolders with FindSubDirectory and opens each through Enter relative to the parent's
 * handle. With FollowLinks, path_ holds the identity of every folder from the start down, so Enter
 * can spot a loop and show it as a link instead. RunState carries the counters, Level, AccessDir
 * and SubfolderList shared by all of these.
 */
#include "engine/FolderWalker.h"

#include <limits.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "engine/EntryOrder.h"
#include "platform/Utf8.h"

namespace tabulo {

std::string WithSeparator(const std::string& dir) {
    if (!dir.empty() && dir.back() == '/') return dir;
    return dir + '/';
}

// Only a text longer than one character loses its final "/", so "/" stays the root; just one
// separator is removed, so "a//" gives "a/".
std::string WithoutSeparator(const std::string& dir) {
    if (dir.size() > 1 && dir.back() == '/') return dir.substr(0, dir.size() - 1);
    return dir;
}

FolderWalker::FolderWalker(const ListSettings& settings, RunState& state, OutputDocument& document,
                           const Locale& locale, RunObserver& observer, FolderPrinter& printer,
                           AutoCommentsSource& autoComments, ArchiveLister& archives)
    : settings_(settings),
      state_(state),
      document_(document),
      locale_(locale),
      observer_(observer),
      printer_(printer),
      autoComments_(autoComments),
      archives_(archives) {
    // The masks keep the filter's order; ScanFolder lists the files mask by mask in this order.
    for (const std::string& mask : GetUserExtension(settings.Filter))
        masks_.emplace_back(mask);
}

// With ExcludeAllSubfolders an excluded text matches anywhere in the path, so every folder below
// it is excluded too; otherwise only a whole path equal to it, ignoring case. An empty excluded
// text is skipped in the substring case, where find would match every folder.
bool FolderWalker::FolderAllowed(const std::string& dir) const {
    if (!settings_.Exclusions) return true;
    for (const std::string& excluded : settings_.ExcludedFolders) {
        if (settings_.ExcludeAllSubfolders) {
            if (!excluded.empty() && dir.find(excluded) != std::string::npos) return false;
        } else if (utf8::EqualIgnoreCase(dir, excluded)) {
            return false;
        }
    }
    return true;
}

// Excluded names are compared whole, ignoring case; excluded extensions are checked only when the
// name has an extension.
bool FolderWalker::FileAllowed(std::string_view name) const {
    if (!settings_.Exclusions) return true;
    for (const std::string& excluded : settings_.ExcludedFileNames) {
        if (utf8::EqualIgnoreCase(name, excluded)) return false;
    }
    const std::string_view extension = ExtensionOf(name);
    if (extension.empty()) return true;
    for (const std::string& excluded : settings_.ExcludedExtensions) {
        if (utf8::EqualIgnoreCase(extension, excluded)) return false;
    }
    return true;
}

std::string FolderWalker::GetDate(std::int64_t time) const {
    if (!settings_.IncludeDate) return {};
    return locale_.ShortDate(ToLocalDateTime(time));
}

std::string FolderWalker::GetTime(std::int64_t time) const {
    // The time stays empty whenever dates are not included, even with IncludeTime set.
    if (!settings_.IncludeDate || !settings_.IncludeTime) return {};
    return locale_.LongTime(ToLocalDateTime(time));
}

std::string FolderWalker::DateTimeText(std::int64_t time) const {
    const LocalDateTime local = ToLocalDateTime(time);
    std::string text = locale_.ShortDate(local);
    // A time falling exactly at local midnight gives just the short date and a blank; any other
    // gives date, blank, long time and blank.
    if (local.hour != 0 || local.minute != 0 || local.second != 0) {
        text += ' ';
        locale_.AppendLongTime(text, local);
    }
    text += ' ';
    return text;
}

std::string FolderWalker::FolderName(const std::string& dir, bool relative) const {
    std::string name = WithoutSeparator(dir);
    if (!relative) return name;
    const std::string start = WithSeparator(state_.StartDir);
    // With StartDir "/home/a", start is "/home/a/": "/home/a/b/" gives "b"; "/home/a/" gives ""
    // because "/home/a" plus "/" equals start but is shorter than it; "/home/ab/" fails the
    // comparison and stays "/home/ab".
    if (name.size() + 1 >= start.size() && (name + '/').compare(0, start.size(), start) == 0) {
        return name.size() >= start.size() ? name.substr(start.size()) : std::string();
    }
    return name;
}

std::string FolderWalker::CasedName(std::string name) const {
    if (settings_.ListOptions.LowerCase) return utf8::ToLower(name);
    if (settings_.ListOptions.UpperCase) return utf8::ToUpper(name);
    return name;
}

void FolderWalker::ReadMembers(TFileItem& entry, const std::string& path) {
    // Listing a compressed archive can take long: Ctrl-C and Cancel are honoured inside it.
    auto members = archives_.ListMembers(path, [this] {
        observer_.ProcessMessages(state_);
        return state_.AbortRequested.load();
    });
    // When ListMembers gives no list, Members stays unset, unlike an archive without members,
    // which gets an empty list.
    if (!members) return;
    entry.Members.emplace();
    entry.Members->reserve(members->size());
    for (const ArchiveMember& m : *members) {
        // The shown name is the text after the last "/" or "\"; the full member path is kept in
        // MemberPath.
        const auto slash = m.name.find_last_of("/\\");
        const std::string last = slash == std::string::npos ? m.name : m.name.substr(slash + 1);
        const std::string date = m.mtime ? locale_.ShortDate(ToLocalDateTime(*m.mtime)) : std::string();
        TFileItem& member = entry.Members->emplace_back(NewCurrentItem("|--> " + last, date, m.size, std::string(), 0));
        member.Times.modified = m.mtime.value_or(kNoTime);
        member.MemberPath = m.name;
    }
}

void FolderWalker::ReportUnreadable(const std::string& folder, int error) {
    // An excluded folder is walked only for its subfolders: the user did not ask for it.
    if (FolderAllowed(folder)) observer_.FolderUnreadable(WithoutSeparator(folder), error);
}

void FolderWalker::SearchCurrentDirectory(const std::string& folder) {
    DirectoryReader reader;
    const bool readable = reader.Read(WithSeparator(folder));
    // errno is read as the argument right after Read failed, before ReportUnreadable runs.
    if (!readable) ReportUnreadable(folder, errno);
    ScanFolder(folder, reader, readable);
}

void FolderWalker::ScanFolder(const std::string& folder, DirectoryReader& reader, bool readable) {
    // The exclusions see the folder as the caller gives it: the start folder as chosen, deeper
    // folders with a final "/".
    if (!FolderAllowed(folder)) return;
    const std::string dir = WithSeparator(folder);
    std::vector<TFileItem> entries;
    entries.reserve(reader.Count());
    std::int32_t fileCount = 0;
    std::int64_t folderSize = 0;
    std::int64_t largestSize = 0;

    const std::string shown = WithoutSeparator(dir);
    // The status texts and the message pump run before any entry is examined, so a slow folder
    // already shows its name.
    observer_.SetStatusPanel(0, "Press ESC to abort");
    observer_.SetStatusPanel(1, "Scanning " + shown);
    observer_.SetDirLabel(shown);
    observer_.ProcessMessages(state_);

    // The DOS-like layout scans the start folder only; its subfolders are the "<DIR>" rows.
    if (settings_.ListOptions.DosLikeListing) {
        // emplace replaces any earlier list with an empty one; an unreadable folder leaves it
        // empty.
        state_.SubfolderList.emplace();
        if (readable) {
            for (const Subfolder& sub : FindSubDirectory(dir, reader))
                state_.SubfolderList->push_back(sub.link ? sub.path + " -> " + sub.target : sub.path);
        }
    }

    // The readers reach the files through the folder's path or, deeper than a path can name,
    // through its open handle.
    constexpr std::size_t kLongestName = 255;
    state_.AccessDir.clear();
    // With PATH_MAX 4096, a folder path of 3841 characters or more plus a 255-byte name could
    // reach the limit, so files are reached as "/proc/self/fd/N/name" through the reader's open
    // handle N.
    if (readable && dir.size() + kLongestName >= PATH_MAX) {
        state_.AccessDir = "/proc/self/fd/" + std::to_string(reader.Fd()) + "/";
    }
    const std::string& accessDir = state_.AccessDir.empty() ? dir : state_.AccessDir;

    // finish runs on every way out after the exclusion check, an exception included: it reads the
    // description file, prints the block unless IgnoreEmpty finds no files, and clears AccessDir
    // so later folders do not see this handle's path.
    auto finish = [&]() {
        if (settings_.UseAutoComments && settings_.cbDescript) autoComments_.CheckDesctriptIonFile(accessDir);
        if (!(settings_.ListOptions.IgnoreEmpty && fileCount == 0)) {
            printer_.PrintList(entries, dir, settings_.ListOptions, false, folderSize, largestSize, fileCount);
        }
        state_.AccessDir.clear();
    };

    try {
        // The files the masks will list are examined ahead; in a big folder two at a time.
        std::vector<std::size_t> listed;
        for (std::size_t i = 0; i < reader.Count(); ++i) {
            const std::string_view name = reader.Name(i);
            if (reader.KindOf(i) != DirectoryReader::Kind::File) continue;
            if (!settings_.IncludeAllFiles && reader.IsHiddenOrSystem(i)) continue;
            if (!std::any_of(masks_.begin(), masks_.end(), [name](const FileMask& m) { return m.Matches(name); }))
                continue;
            if (FileAllowed(name)) listed.push_back(i);
        }
        // The first pass applied the same kind, hidden, mask and exclusion tests as the second, so
        // Prefetch fetches facts only for files that will be listed.
        reader.Prefetch(listed, settings_.UseFileTimes);
        // Only the first EACCES in a folder is reported; later failures of the same folder are
        // skipped silently.
        bool searchable = true;
        for (const FileMask& mask : masks_) {
            // The abort flag is checked per file and the mask loop stops after it, so an aborted
            // folder still prints what it gathered.
            for (std::size_t i = 0; i < reader.Count() && !state_.AbortRequested; ++i) {
                const std::string_view name = reader.Name(i);
                if (!mask.Matches(name)) continue;
                if (reader.KindOf(i) != DirectoryReader::Kind::File) continue;
                if (!settings_.IncludeAllFiles && reader.IsHiddenOrSystem(i)) continue;
                if (!FileAllowed(name)) continue;
                FileStat st;
                if (!reader.Stat(i, st, settings_.UseFileTimes)) {
                    // A folder that may be read but not searched gives names without facts.
                    if (reader.StatError(i) == EACCES && searchable) {
                        searchable = false;
                        ReportUnreadable(folder, EACCES);
                    }
                    continue;  // or the file is gone since it was found
                }

                TFileItem entry =
                    NewCurrentItem(std::string(name), GetDate(st.mtime), st.size, GetTime(st.mtime), st.attr);
                if (settings_.UseFileTimes) {
                    if (st.birthTime) entry.Created = DateTimeText(*st.birthTime);
                    entry.Accessed = DateTimeText(st.atime);
                }
                // Times keeps the raw values even when the date texts are empty; a missing birth
                // time becomes kNoTime.
                entry.Times = {st.mtime, st.ctime, st.atime, st.birthTime.value_or(kNoTime)};
                entry.IsLink = st.isLink;
                largestSize = std::max(largestSize, st.size);
                state_.TotalSize += st.size;
                folderSize += st.size;
                entries.push_back(std::move(entry));
                // Members are read into the entry already pushed, through accessDir, so folders
                // deeper than PATH_MAX work too.
                if (settings_.ListOptions.ZipContent) ReadMembers(entries.back(), accessDir + std::string(name));
                ++state_.FileCount;
                ++fileCount;
                observer_.ProcessMessages(state_);
            }
            if (state_.AbortRequested) break;
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

std::vector<FolderWalker::Subfolder> FolderWalker::FindSubDirectory(const std::string& dir, DirectoryReader& reader) {
    std::vector<Subfolder> list;
    for (std::size_t i = 0; i < reader.Count(); ++i) {
        const DirectoryReader::Kind kind = reader.KindOf(i);
        if (kind == DirectoryReader::Kind::File) continue;
        // nameAt is dir.size(), so Enter can hand ReadAt just the name, relative to the parent's
        // handle.
        Subfolder sub{dir + std::string(reader.Name(i)), dir.size()};
        if (kind == DirectoryReader::Kind::FolderLink) {
            sub.link = true;
            sub.target = reader.LinkTarget(i);
        }
        list.push_back(std::move(sub));
    }
    // stable_sort keeps reader order for names the locale compares equal ignoring case.
    std::stable_sort(list.begin(), list.end(), [this](const Subfolder& a, const Subfolder& b) {
        return locale_.CompareIgnoreCase(a.path, b.path) < 0;
    });
    return list;
}

void FolderWalker::SearchRecursive(const std::string& folder) {
    const std::string dir = WithSeparator(folder);
    DirectoryReader reader;
    const bool readable = reader.Read(dir);
    // Unlike SearchCurrentDirectory, the start folder is checked and reported with its final "/",
    // as deeper folders are.
    if (!readable) ReportUnreadable(dir, errno);
    // path_ starts afresh for each walk; the start folder goes on it only when its identity can be
    // read.
    path_.clear();
    struct stat st {};
    if (settings_.FollowLinks && readable && ::fstat(reader.Fd(), &st) == 0)
        path_.push_back({{st.st_dev, st.st_ino}, dir});
    Visit(dir, reader, readable);
}

void FolderWalker::Visit(const std::string& dir, DirectoryReader& reader, bool readable) {
    ++state_.Level;
    struct LevelGuard {
        RunState& state;
        // The guard lowers Level again however Visit ends, an exception included, so Level is back
        // to its earlier value afterwards.
        ~LevelGuard() { --state.Level; }
    } guard{state_};

    const OptionFlags& options = settings_.ListOptions;
    if (options.FoldersOnly) {
        if (!state_.SubfolderList) state_.SubfolderList.emplace();
        state_.SubfolderList->push_back(CasedName(FolderName(dir, !options.FullPath)));
    } else {
        ScanFolder(dir, reader, readable);
    }
    // With Levels 2 and RecurseAll off, folders at Level 1 and 2 are descended into, and a folder
    // at Level 3 is listed but its subfolders are not; an unreadable folder is never descended
    // into.
    if (!readable || !(settings_.RecurseAll || state_.Level < settings_.Levels + 1)) return;

    const std::vector<Subfolder> subfolders = FindSubDirectory(dir, reader);
    reader.ReleaseEntries();  // only the handle is needed from here on
    for (const Subfolder& sub : subfolders) {
        if (state_.AbortRequested) break;
        if (sub.link && !settings_.FollowLinks)
            ShowFolderLink(sub, sub.target);
        else
            Enter(sub, reader.Fd());
    }
}

void FolderWalker::Enter(const Subfolder& sub, int parentFd) {
    DirectoryReader reader;
    const bool readable = reader.ReadAt(parentFd, sub.path.c_str() + sub.nameAt, sub.link);
    const std::string dir = WithSeparator(sub.path);
    if (!readable) ReportUnreadable(dir, errno);
    // depth is the size of path_ before this folder, so the resize after Visit takes this folder
    // off the path again.
    const std::size_t depth = path_.size();
    struct stat st {};
    if (readable && settings_.FollowLinks && ::fstat(reader.Fd(), &st) == 0) {
        // A folder already on the path (reached again through a link) would be a loop.
        const Identity id{st.st_dev, st.st_ino};
        for (const auto& [onPath, path] : path_) {
            if (onPath == id) {
                // A loop through a link shows the link's target; a folder reached again without a
                // link shows the path it was first found under.
                ShowFolderLink(sub, sub.link ? sub.target : WithoutSeparator(path));
                return;
            }
        }
        path_.push_back({id, dir});
    }
    Visit(dir, reader, readable);
    path_.resize(depth);
}

void FolderWalker::ShowFolderLink(const Subfolder& sub, const std::string& target) {
    std::string shownTarget = target;
    utf8::ReplaceControls(shownTarget);
    const OptionFlags& options = settings_.ListOptions;
    if (options.FoldersOnly) {
        if (!state_.SubfolderList) state_.SubfolderList.emplace();
        state_.SubfolderList->push_back(CasedName(FolderName(sub.path, !options.FullPath)) + " -> " + shownTarget);
        return;
    }
    // Unlike the folders-only row, a tree line is dropped for an excluded folder, checked with a
    // final "/" as deeper folders are.
    if (!FolderAllowed(WithSeparator(sub.path))) return;
    // Level is raised for the call, as Visit raises it for a subfolder it enters.
    ++state_.Level;
    printer_.PrintFolderLink(sub.path, shownTarget);
    --state_.Level;
}

void FolderWalker::SearchOnlyDirectory() {
    tabulo::SearchOnlyDirectory(settings_, state_, document_, locale_);
}

void SearchOnlyDirectory(const ListSettings& settings, RunState& state, OutputDocument& document,
                         const Locale& locale) {
    if (!state.SubfolderList) state.SubfolderList.emplace();
    std::vector<std::string>& list = *state.SubfolderList;
    std::stable_sort(list.begin(), list.end(), [&locale](const std::string& a, const std::string& b) {
        return locale.CompareIgnoreCase(a, b) < 0;
    });
    // With no folders, both paragraphs are empty.
    document.AddNormalText("");
    std::string text;
    for (const std::string& line : list) {
        std::string shown = line;
        utf8::ReplaceControls(shown);
        // All lines go into one AddNormalText call, each ended by "\r\n"; with rbHTML only the
        // folder text is escaped, never the line ends.
        if (settings.rbHTML)
            utf8::AppendHtmlEscaped(text, shown);
        else
            text += shown;
        text += "\r\n";
    }
    document.AddNormalText(text);
}

}  // namespace tabulo
