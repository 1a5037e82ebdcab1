#include "platform/ScriptedDialogs.h"

namespace tabulo {

namespace {

// Text used in the Ask log line to name the button set.
const char* ButtonsName(DialogButtons buttons) {
    switch (buttons) {
        case DialogButtons::Ok:
            return "ok";
        case DialogButtons::OkCancel:
            return "ok/cancel";
        case DialogButtons::YesNo:
            return "yes/no";
        case DialogButtons::YesNoCancel:
            return "yes/no/cancel";
    }
    return "?";
}

// The answer of a box closed without a choice.
DialogAnswer Dismissed(DialogButtons buttons) {
    // Ok-only boxes give Ok, Yes/No boxes No, and boxes with a Cancel button Cancel.
    switch (buttons) {
        case DialogButtons::Ok:
            return DialogAnswer::Ok;
        case DialogButtons::YesNo:
            return DialogAnswer::No;
        case DialogButtons::OkCancel:
        case DialogButtons::YesNoCancel:
            break;
    }
    return DialogAnswer::Cancel;
}

template <typename T>
std::optional<T> Next(std::deque<std::optional<T>>& script, int& unexpected) {
    // An exhausted script is counted and treated as cancel. A scripted nullopt also cancels but is
    // not counted.
    if (script.empty()) {
        ++unexpected;
        return std::nullopt;
    }
    std::optional<T> next = std::move(script.front());
    script.pop_front();
    return next;
}

}  // namespace

const char* IconName(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::None:
            return "plain";
        case MessageIcon::Information:
            return "information";
        case MessageIcon::Question:
            return "question";
        case MessageIcon::Warning:
            return "warning";
        case MessageIcon::Error:
            return "error";
    }
    return "?";
}

const char* AnswerName(DialogAnswer answer) {
    switch (answer) {
        case DialogAnswer::Ok:
            return "ok";
        case DialogAnswer::Cancel:
            return "cancel";
        case DialogAnswer::Yes:
            return "yes";
        case DialogAnswer::No:
            return "no";
    }
    return "?";
}

void ScriptedDialogs::Show(const UserMessage& message) {
    shown_.push_back(message);
    log_.push_back(std::string(IconName(message.icon)) + " [" + message.caption + "] " + message.text);
}

DialogAnswer ScriptedDialogs::Ask(const UserMessage& question, DialogButtons buttons, DialogAnswer defaultButton) {
    asked_.push_back(question);
    // Starts from the dismissed answer, so the fallback needs no separate branch when answers_ is
    // empty.
    DialogAnswer answer = Dismissed(buttons);
    if (answers_.empty()) {
        ++unexpected_;
    } else {
        answer = answers_.front();
        answers_.pop_front();
    }
    // The first button is Ok for Ok and OkCancel, Yes otherwise. For example, YesNoCancel with
    // default No fails this test, so the log reads "yes/no/cancel default no".
    const bool firstIsDefault =
        defaultButton ==
        (buttons == DialogButtons::Ok || buttons == DialogButtons::OkCancel ? DialogAnswer::Ok : DialogAnswer::Yes);
    log_.push_back(std::string(IconName(question.icon)) + " " + ButtonsName(buttons) +
                   (firstIsDefault ? "" : std::string(" default ") + AnswerName(defaultButton)) + " [" +
                   question.caption + "] " + question.text + " -> " + AnswerName(answer));
    return answer;
}

std::optional<FileChoice> ScriptedDialogs::ChooseFile(const char* kind, const FileDialogSetup& setup) {
    // The setup is kept for inspection whether or not an answer is scripted.
    fileDialogs_.push_back(setup);
    std::optional<FileChoice> choice = Next(files_, unexpected_);
    log_.push_back(std::string(kind) + " [" + setup.filterList + "] " + setup.defaultExtension + " -> " +
                   (choice ? choice->fileName + " (" + std::to_string(choice->filterIndex) + ")" : "cancel"));
    return choice;
}

std::optional<FileChoice> ScriptedDialogs::ChooseFileToSave(const FileDialogSetup& setup) {
    return ChooseFile("save", setup);
}

std::optional<FileChoice> ScriptedDialogs::ChooseFileToOpen(const FileDialogSetup& setup) {
    return ChooseFile("open", setup);
}

std::optional<std::string> ScriptedDialogs::ChooseFolder(const std::string& caption, const std::string& startFolder) {
    // Unlike the file dialogs, nothing is kept here but the log line.
    std::optional<std::string> folder = Next(folders_, unexpected_);
    log_.push_back("folder [" + caption + "] " + startFolder + " -> " + (folder ? *folder : "cancel"));
    return folder;
}

void ScriptedDialogs::Beep() {
    // Counted and logged, so tests can check both how many beeps there were and where they fell
    // among the other dialogs.
    ++beeps_;
    log_.push_back("beep");
}

}  // namespace tabulo
