#include <QApplication>
#include <QIcon>

#include "app/FolderVerb.h"
#include "app/SettingsSession.h"
#include "gui/DesktopProgram.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The program's name on the task bar and in boxes without a caption of their own; the main
    // window's caption stays "Tabulo Pro" (a display name would be appended to it).
    QApplication::setApplicationName(QStringLiteral("Tabulo"));
    // Icons follow the desktop's theme; without one, the Adwaita icons stand in.
    if (QIcon::themeName().isEmpty()) QIcon::setThemeName(QStringLiteral("Adwaita"));
    QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    tabulo::gui::DesktopProgram program({tabulo::SettingsStore::DefaultPath(), tabulo::ThisProgramPath(),
                                         tabulo::FolderVerb::ApplicationsFolder(), arguments});
    program.Start();
    return QApplication::exec();
}
