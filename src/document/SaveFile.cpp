/*
 * Saves a document through the user's dialogs: SaveFilterList picks the file types offered, and
 * SaveFile shows the save dialog, asks before replacing an existing file, then writes RTF or plain
 * text, turning a TabuloError into an error message and an empty result.
 */
#include "document/SaveFile.h"

#include <sys/stat.h>

#include "document/DocumentFiles.h"
#include "platform/TabuloError.h"

namespace tabulo {

namespace {

// lstat, not stat, so a symbolic link counts as existing even when its target is missing, and
// replacing it is asked about too.
bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool TextOrRtfList(bool advancedMode, ListFormat format) {
    return !advancedMode || format == ListFormat::Normal;
}

}  // namespace

std::string SaveFilterList(bool advancedMode, ListFormat format) {
    if (TextOrRtfList(advancedMode, format)) return "Text file (*.txt)|*.txt|Rich text format (*.rtf)|*.rtf";
    if (format == ListFormat::Html) return "HTML file (*.html)|*.html";
    return "SDV file (*.sdv)|*.sdv";
}

std::string ReplaceQuestion(const std::string& fileName) {
    return fileName + " already exists.\rDo you want to replace it?";
}

std::string SaveFile(const Document& document, bool advancedMode, ListFormat format, UserDialogs& dialogs) {
    FileDialogSetup setup;
    setup.filterList = SaveFilterList(advancedMode, format);
    setup.defaultExtension = "txt";
    const std::optional<FileChoice> choice = dialogs.ChooseFileToSave(setup);
    if (!choice || choice->fileName.empty()) return {};
    // Any answer other than Yes ends the save without writing anything.
    if (Exists(choice->fileName) && dialogs.Ask({ReplaceQuestion(choice->fileName), {}, MessageIcon::Question},
                                                DialogButtons::YesNoCancel, DialogAnswer::Yes) != DialogAnswer::Yes) {
        return {};
    }
    // Only the text/RTF list has a second entry; with the HTML or SDV list the plain-text writer
    // is used whatever index comes back.
    const bool rtf = TextOrRtfList(advancedMode, format) && choice->filterIndex == 2;
    try {
        if (rtf) {
            SaveAsRtf(document, choice->fileName);
        } else {
            SaveAsPlainText(document, choice->fileName);
        }
    } catch (const TabuloError& e) {
        dialogs.Error(e.what());
        return {};
    }
    return choice->fileName;
}

}  // namespace tabulo
