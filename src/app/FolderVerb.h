#pragma once

#include <string>

namespace tabulo {

// The folder verb: a freedesktop desktop entry for folders in the user's applications folder, so
// file managers offer "Open With Tabulo" on a folder. It starts the program with the folder as its
// only argument. It is never made the default handler for folders.
struct FolderVerb {
    static constexpr const char* kFileName = "tabulo-folder.desktop";

    // The entry's text for a program at `programPath`.
    static std::string EntryText(const std::string& programPath);
    // $XDG_DATA_HOME/applications, else ~/.local/share/applications; empty when neither is known.
    static std::string ApplicationsFolder();
    // Writes the entry into `folder` (made when missing) unless it already holds this text.
    // Returns whether the file was written; throws TabuloError when it could not be.
    static bool Register(const std::string& programPath, const std::string& folder);
};

}  // namespace tabulo
