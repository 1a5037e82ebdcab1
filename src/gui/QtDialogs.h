/*
 * Declares the Qt implementation of the program's user-dialog interface: messages, questions with
 * a chosen default button, file and folder choosers and a beep, each shown over one owner widget.
 */
#pragma once

#include "platform/UserDialogs.h"

class QWidget;

namespace tabulo::gui {

// The program's questions and messages as Qt dialogs, modal to the main window.
class QtDialogs final : public UserDialogs {
  public:
    // The owner is only pointed to and never deleted here.
    explicit QtDialogs(QWidget* owner) : owner_(owner) {}

    void Show(const UserMessage& message) override;
    DialogAnswer Ask(const UserMessage& question, DialogButtons buttons, DialogAnswer defaultButton) override;
    std::optional<FileChoice> ChooseFileToSave(const FileDialogSetup& setup) override;
    std::optional<FileChoice> ChooseFileToOpen(const FileDialogSetup& setup) override;
    std::optional<std::string> ChooseFolder(const std::string& caption, const std::string& startFolder) override;
    void Beep() override;

  private:
    std::optional<FileChoice> ChooseFile(const FileDialogSetup& setup, bool save);

    QWidget* owner_;
};

}  // namespace tabulo::gui
