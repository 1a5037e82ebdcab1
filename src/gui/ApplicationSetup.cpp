#include "gui/ApplicationSetup.h"

#include <QApplication>
#include <QIcon>

// The icon is a resource of this library; a static library's resources are linked in only when
// asked for by name.
static void InitResources() {
    Q_INIT_RESOURCE(tabulo);
}

namespace tabulo::gui {

void SetUpApplication() {
    InitResources();
    // The program's name on the task bar and in boxes without a caption of their own; the main
    // window's caption stays "Tabulo Pro" (a display name would be appended to it).
    QApplication::setApplicationName(QStringLiteral("Tabulo"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/tabulo.svg")));
    // Icons follow the desktop's theme; without one, the Adwaita icons stand in.
    if (QIcon::themeName().isEmpty()) QIcon::setThemeName(QStringLiteral("Adwaita"));
    QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
}

}  // namespace tabulo::gui
