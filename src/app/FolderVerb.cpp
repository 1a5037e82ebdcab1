/*
 * Writes a desktop entry that offers the program for folders (MimeType inode/directory) into the
 * user's applications folder. EntryText builds the entry with the program path quoted by
 * ExecArgument. ApplicationsFolder picks the folder from XDG_DATA_HOME or HOME. Register writes
 * the file only when its text differs from what is on disk.
 */
#include "app/FolderVerb.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "document/AtomicFile.h"
#include "platform/TabuloError.h"

namespace tabulo {

namespace {

// One argument of an Exec line: in double quotes, with the characters the quoting reserves
// escaped, then escaped once more as a desktop-entry string; "%" is doubled for the field codes.
std::string ExecArgument(const std::string& argument) {
    // Two passes, for example: the path /a"b%c first becomes "/a\"b%c" with quotes, then each
    // backslash is doubled and the percent sign doubled, giving "/a\\"b%%c".
    std::string quoted = "\"";
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    std::string value;
    for (const char c : quoted) {
        if (c == '\\') {
            value += "\\\\";
        } else if (c == '%') {
            value += "%%";
        } else {
            value += c;
        }
    }
    return value;
}

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A missing or unreadable file gives the empty string, which never equals the entry text, so
    // Register goes on to write.
    return in ? text.str() : std::string();
}

}  // namespace

std::string FolderVerb::EntryText(const std::string& programPath) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Tabulo\n"
           "GenericName=File list\n"
           "Comment=Make a printable list of the files in a folder\n"
           "Exec=" +
           ExecArgument(programPath) +
           " %f\n"
           "Icon=x-office-document\n"
           "MimeType=inode/directory;\n"
           "NoDisplay=true\n"
           "Terminal=false\n"
           "Categories=Utility;\n";
}

std::string FolderVerb::ApplicationsFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // Only absolute paths count: a relative XDG_DATA_HOME falls through to HOME, and when neither
    // is absolute the empty result makes Register throw.
    if (dataHome && *dataHome == '/') return std::string(dataHome) + "/applications";
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return std::string(home) + "/.local/share/applications";
    return {};
}

bool FolderVerb::Register(const std::string& programPath, const std::string& folder) {
    if (folder.empty()) throw TabuloError("no applications folder: neither XDG_DATA_HOME nor HOME is set");
    const std::string text = EntryText(programPath);
    const std::string path = folder + "/" + kFileName;
    // Returns false without touching the disk when the entry on disk already matches the text byte
    // for byte.
    if (FileText(path) == text) return false;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw TabuloError("cannot make the folder '" + folder + "': " + error.message());
    WriteFileAtomically(path, [&text](ByteSink& out) { out.Write(text); });
    return true;
}

}  // namespace tabulo
