#include <QApplication>
#include <QIcon>

#include <filesystem>

#include "app/FolderVerb.h"
#include "gui/DesktopProgram.h"

namespace {

std::string ProgramPath() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tabulo"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tabulo"));
    // Icons follow the desktop's theme; without one, the Adwaita icons stand in.
    if (QIcon::themeName().isEmpty()) QIcon::setThemeName(QStringLiteral("Adwaita"));
    QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    tabulo::gui::DesktopProgram program(
        {tabulo::SettingsStore::DefaultPath(), ProgramPath(), tabulo::FolderVerb::ApplicationsFolder(), arguments});
    program.Start();
    return QApplication::exec();
}
