#pragma once

#include <optional>
#include <string>

#include "document/Document.h"
#include "platform/UserDialogs.h"

namespace tabulo {

// The output format of a list, as the pattern editor selects it.
enum class ListFormat { Normal, Html, Delimited };

// The save dialog's filter list: description and pattern pairs separated by "|". An HTML or
// delimited list in advanced mode is saved as such; everything else as text or RTF.
std::string SaveFilterList(bool advancedMode, ListFormat format);

// The question asked before a file is replaced.
std::string ReplaceQuestion(const std::string& fileName);

// Runs the whole save interaction: the save dialog (default extension "txt"; it does not ask about
// replacing files itself), the replace question, the writer chosen by the
// filter index (RTF only for the second entry of the text/RTF list, plain text otherwise). Returns
// the full name of the file written, or an empty text when the user cancelled, declined to
// replace a file, or the file could not be written (then after an error message).
std::string SaveFile(const Document& document, bool advancedMode, ListFormat format, UserDialogs& dialogs);

}  // namespace tabulo
