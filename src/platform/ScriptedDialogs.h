#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/UserDialogs.h"

namespace tabulo {

// UserDialogs for tests: answers from a script given beforehand and records, in order, everything
// the program showed or asked. A question or dialog with no scripted answer left is answered
// "cancelled" (Cancel, No for Yes/No boxes, no file) and recorded as unexpected.
class ScriptedDialogs final : public UserDialogs {
  public:
    void SetNextAnswer(DialogAnswer answer) { answers_.push_back(answer); }
    // The next file dialog's choice; none stands for Cancel.
    void SetNextFile(std::optional<FileChoice> choice) { files_.push_back(std::move(choice)); }
    void SetNextFolder(std::optional<std::string> folder) { folders_.push_back(std::move(folder)); }

    // One line for each box or dialog, in order, such as
    //   "information [Search] No search match has been found."
    //   "question yes/no/cancel [] /tmp/a.txt already exists.\rDo you want to replace it? -> yes"
    //   (a default button other than the first is written after the buttons: "yes/no default no")
    //   "save [Text file (*.txt)|*.txt] txt -> /tmp/a.txt (1)"      "beep"
    const std::vector<std::string>& Log() const { return log_; }
    void ClearLog() { log_.clear(); }
    // The boxes shown (Show) and the questions asked (Ask), with their captions and icons.
    const std::vector<UserMessage>& Shown() const { return shown_; }
    const std::vector<UserMessage>& Asked() const { return asked_; }
    // The file dialogs as they were set up.
    const std::vector<FileDialogSetup>& FileDialogs() const { return fileDialogs_; }
    int Beeps() const { return beeps_; }
    // How many boxes and dialogs found no scripted answer.
    int Unexpected() const { return unexpected_; }
    bool ScriptUsedUp() const { return answers_.empty() && files_.empty() && folders_.empty(); }

    void Show(const UserMessage& message) override;
    DialogAnswer Ask(const UserMessage& question, DialogButtons buttons, DialogAnswer defaultButton) override;
    std::optional<FileChoice> ChooseFileToSave(const FileDialogSetup& setup) override;
    std::optional<FileChoice> ChooseFileToOpen(const FileDialogSetup& setup) override;
    std::optional<std::string> ChooseFolder(const std::string& caption, const std::string& startFolder) override;
    void Beep() override;

  private:
    std::optional<FileChoice> ChooseFile(const char* kind, const FileDialogSetup& setup);

    std::deque<DialogAnswer> answers_;
    std::deque<std::optional<FileChoice>> files_;
    std::deque<std::optional<std::string>> folders_;
    std::vector<std::string> log_;
    std::vector<UserMessage> shown_;
    std::vector<UserMessage> asked_;
    std::vector<FileDialogSetup> fileDialogs_;
    int beeps_ = 0;
    int unexpected_ = 0;
};

// Names for log lines and test output.
const char* IconName(MessageIcon icon);
const char* AnswerName(DialogAnswer answer);

}  // namespace tabulo
