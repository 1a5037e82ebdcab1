#pragma once

#include <optional>
#include <string>

namespace tabulo {

enum class MessageIcon { None, Information, Question, Warning, Error };

// A message box: its text (line breaks as the program writes them, CR or CR LF), caption and
// icon. An empty caption stands for the program's name.
struct UserMessage {
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::Information;
};

enum class DialogButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class DialogAnswer { Ok, Cancel, Yes, No };

// A file dialog as the program sets it up before showing it.
struct FileDialogSetup {
    std::string caption;           // empty: the toolkit's own
    std::string filterList;        // description and pattern pairs separated by "|"
    std::string defaultExtension;  // without the dot; added to a name typed without one
    std::string folder;            // where the dialog starts; empty: the toolkit's choice
};

// What the user chose in a file dialog.
struct FileChoice {
    std::string fileName;  // full name
    int filterIndex = 1;   // 1-based position of the selected filter in the filter list

    friend bool operator==(const FileChoice&, const FileChoice&) = default;
};

// Everything that asks the user something or tells them something: message boxes, questions,
// file and folder dialogs and the beep. The desktop program shows real dialogs, modal to its main
// window; tests answer from a script (ScriptedDialogs). Called on the user-interface thread only.
class UserDialogs {
  public:
    virtual ~UserDialogs() = default;

    // A message box with an OK button.
    virtual void Show(const UserMessage& message) = 0;
    // A message box with these buttons, `defaultButton` taking Enter; the answer is the button
    // pressed (Esc or closing the box gives Cancel where there is one, else No, else Ok).
    virtual DialogAnswer Ask(const UserMessage& question, DialogButtons buttons, DialogAnswer defaultButton) = 0;
    // The save dialog; none when cancelled. It does not ask about replacing a file itself.
    virtual std::optional<FileChoice> ChooseFileToSave(const FileDialogSetup& setup) = 0;
    // The open dialog, for an existing file; none when cancelled.
    virtual std::optional<FileChoice> ChooseFileToOpen(const FileDialogSetup& setup) = 0;
    // The folder browser; none when cancelled.
    virtual std::optional<std::string> ChooseFolder(const std::string& caption, const std::string& startFolder) = 0;
    virtual void Beep() = 0;

    // The usual kinds of message box.
    void Information(const std::string& text, const std::string& caption) {
        Show({text, caption, MessageIcon::Information});
    }
    // The program's general error report: the message of an error that ended a command.
    void Error(const std::string& text, const std::string& caption = {}) { Show({text, caption, MessageIcon::Error}); }
    // A box with the text alone: no caption of its own, no icon.
    void Plain(const std::string& text) { Show({text, {}, MessageIcon::None}); }
};

}  // namespace tabulo
