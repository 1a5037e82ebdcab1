/*
 * Creates the Qt application and applies the program's setup. It then starts a DesktopProgram with
 * the settings file path, this program's path, the applications folder and the command-line
 * arguments, and runs the event loop.
 */
#include <QApplication>

#include "app/FolderVerb.h"
#include "app/SettingsSession.h"
#include "gui/ApplicationSetup.h"
#include "gui/DesktopProgram.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    tabulo::gui::SetUpApplication();
    QStringList arguments = QApplication::arguments();
    // Drops the program's own path, leaving only the user's arguments.
    arguments.removeFirst();
    tabulo::gui::DesktopProgram program({tabulo::SettingsStore::DefaultPath(), tabulo::ThisProgramPath(),
                                         tabulo::FolderVerb::ApplicationsFolder(), arguments});
    program.Start();
    return QApplication::exec();
}
