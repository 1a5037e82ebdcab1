#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>

#include "app/RunCompletion.h"
#include "app/SettingsSession.h"
#include "catalog/Cataloguers.h"
#include "platform/Locale.h"
#include "platform/UserDialogs.h"

namespace tabulo::gui {

class ListRunner;
class MainWindow;

// The desktop program: the windows' models started from the settings store in the program's
// start-up order, the main window over them, and what its commands do. Closing the main window
// stores its settings.
class DesktopProgram final : public QObject {
    Q_OBJECT

  public:
    struct Setup {
        std::string settingsPath;        // the settings store; empty: factory settings, nothing written
        std::string programPath;         // this program, for the folder verb and "TabuloPro_Exe"
        std::string applicationsDir;     // where the folder verb goes; empty: not registered
        QStringList arguments;           // the command line without the program name
        UserDialogs* dialogs = nullptr;  // null: Qt's dialogs, modal to the main window
        FileOpener open;                 // opens a saved page; empty: the desktop's default program
    };

    explicit DesktopProgram(Setup setup);
    ~DesktopProgram() override;

    // Creates the main window and shows it, then acts on the command line.
    void Start();

    MainWindow& Window() const { return *window_; }
    ProgramWindows& Models() { return session_.Windows(); }
    ListRunner& Runner() const { return *runner_; }

  private:
    void RegisterFolderVerb();
    void ShowWelcomeText();
    void FirstShow();
    void ConnectCommands();
    void RunCommandLine();
    // The OK action: lists the folder selected in the navigator.
    void btnOKClick();
    void SetUpCataloguers();
    void ImportCatalogFromMenu();
    void Save();
    void Exit();

    Setup setup_;
    SettingsSession session_;
    Locale locale_;
    QString startFolder_;  // the navigator's folder when the window was first shown
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<UserDialogs> ownDialogs_;
    UserDialogs* dialogs_ = nullptr;
    std::unique_ptr<StoreTextReader> storeReader_;
    std::unique_ptr<Cataloguers> cataloguers_;
    std::unique_ptr<ListRunner> runner_;
    Subscription treeViewShown_;
};

}  // namespace tabulo::gui
