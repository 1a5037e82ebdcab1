#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/FilterMasks.h"
#include "engine/ListSettings.h"
#include "engine/OutputDocument.h"
#include "engine/RunServices.h"
#include "engine/RunState.h"
#include "platform/DirectoryReader.h"
#include "platform/Locale.h"

namespace tabulo {

// The walk over the folders of one run: scans folders into entry lists, hands each to the
// printer, and collects folder names for the folders-only layout. Each folder is opened relative
// to its parent's open handle, so no depth of folders is too deep to walk: the full path is only
// shown, never handed to the system. A folder that cannot be read is reported to the observer
// and listed without entries.
class FolderWalker {
  public:
    FolderWalker(const ListSettings& settings, RunState& state, OutputDocument& document, const Locale& locale,
                 RunObserver& observer, FolderPrinter& printer, AutoCommentsSource& autoComments,
                 ArchiveLister& archives);

    // Scans one folder and prints it.
    void SearchCurrentDirectory(const std::string& dir);
    // Visits a folder and its subfolders down to the chosen depth.
    void SearchRecursive(const std::string& dir);
    // Prints SubfolderList (the folders-only layout).
    void SearchOnlyDirectory();

    bool FolderAllowed(const std::string& dir) const;
    bool FileAllowed(std::string_view name) const;

    // Date and time texts of a last-write time, as the settings ask for them.
    std::string GetDate(std::int64_t time) const;
    std::string GetTime(std::int64_t time) const;
    // Date and time, the time left out at midnight, followed by one blank.
    std::string DateTimeText(std::int64_t time) const;

    // Folder path without its final "/" (the root keeps it), relative to StartDir when
    // `relative` is set: the start folder itself gives an empty text.
    std::string FolderName(const std::string& dir, bool relative) const;

  private:
    // A subfolder found in a folder: its full path and, for a link to a folder, what it names.
    struct Subfolder {
        std::string path;
        std::size_t nameAt;  // where its name begins in `path`
        bool link = false;
        std::string target;
    };
    using Identity = std::pair<dev_t, ino_t>;

    // Visits the folder open in `reader` (or, when `readable` is false, one that could not be
    // read) and its subfolders.
    void Visit(const std::string& dir, DirectoryReader& reader, bool readable);
    // Scans the folder's files and prints its block; `readable` as for Visit.
    void ScanFolder(const std::string& folder, DirectoryReader& reader, bool readable);
    // dir's subfolders and links to folders, sorted in locale order ignoring case.
    std::vector<Subfolder> FindSubDirectory(const std::string& dir, DirectoryReader& reader);
    // Enters a subfolder through its parent's handle; a loop (a followed link back to a folder on
    // the path) is shown as a link instead.
    void Enter(const Subfolder& sub, int parentFd);
    // A link to a folder, shown as "name -> target" but not walked: a row of the folders-only
    // list or a tree line.
    void ShowFolderLink(const Subfolder& sub, const std::string& target);
    void ReportUnreadable(const std::string& folder, int error);
    void ReadMembers(TFileItem& entry, const std::string& path);
    std::string CasedName(std::string name) const;

    const ListSettings& settings_;
    RunState& state_;
    OutputDocument& document_;
    const Locale& locale_;
    RunObserver& observer_;
    FolderPrinter& printer_;
    AutoCommentsSource& autoComments_;
    ArchiveLister& archives_;
    std::vector<FileMask> masks_;
    // With FollowLinks: the folders on the path from the start folder down, by identity.
    std::vector<std::pair<Identity, std::string>> path_;
};

// Prints state.SubfolderList, sorted in locale order ignoring case, as one paragraph per folder
// after an empty paragraph and followed by one (the folders-only layout).
void SearchOnlyDirectory(const ListSettings& settings, RunState& state, OutputDocument& document, const Locale& locale);

// `dir` with a final "/".
std::string WithSeparator(const std::string& dir);
// `dir` without its final "/"; the root "/" keeps it.
std::string WithoutSeparator(const std::string& dir);

}  // namespace tabulo
