#pragma once

#include <QObject>
#include <QStringList>

#include <memory>
#include <string>

#include "app/ProgramWindows.h"
#include "settings/SettingsStore.h"

namespace tabulo::gui {

class MainWindow;

// The desktop program: the windows' models started from the settings store in the program's
// start-up order, the main window over them, and what its commands do. Closing the main window
// stores its settings.
class DesktopProgram final : public QObject {
    Q_OBJECT

  public:
    struct Setup {
        std::string settingsPath;     // the settings store; empty: factory settings, nothing written
        std::string programPath;      // this program, for the folder verb and "TabuloPro_Exe"
        std::string applicationsDir;  // where the folder verb goes; empty: not registered
        QStringList arguments;        // the command line without the program name
    };

    explicit DesktopProgram(Setup setup);
    ~DesktopProgram() override;

    // Creates the main window and shows it, then acts on the command line.
    void Start();

    MainWindow& Window() const { return *window_; }
    ProgramWindows& Models() { return program_; }

  private:
    void RegisterFolderVerb();
    void ShowWelcomeText();
    void FirstShow();
    void Exit();

    Setup setup_;
    SettingsStore store_;
    ProgramWindows program_;
    std::unique_ptr<MainWindow> window_;
};

}  // namespace tabulo::gui
