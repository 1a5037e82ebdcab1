#pragma once

#include <QObject>

#include <array>

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace tabulo::gui {

// Every command of the main window's menus, tool bar and editor pop-up menu.
enum class Command {
    Save,
    Print,
    SaveSettings,
    LoadSettings,
    ImportCatalog,
    Exit,
    Cut,
    Copy,
    CopyAsRtf,
    Paste,
    PasteAsRtf,
    Find,
    SearchAndReplace,
    MoreOptions,
    Help,
    Upgrade,
    Website,
    Feedback,
    About,
    Undo,
    TreeView,
    Bold,
    Italic,
    Underline,
    Font,
    PageSetup,
    PrintPreview,
    Vaultix,
    Skyvault,
    SelectAll,
    CopyAsRtfPopup,  // the pop-up menu's own key for "Copy as RTF"
    Count
};

// The main window's commands as actions, made once with their captions, keys, hints and icons;
// menus, tool bar and pop-up menu show them, and each window that handles a command connects to
// its action here. A command whose window does not exist yet is disabled. All shortcuts work
// anywhere in the main window.
class MainActions final : public QObject {
    Q_OBJECT

  public:
    explicit MainActions(QWidget* window);

    QAction* operator[](Command command) const { return actions_[static_cast<std::size_t>(command)]; }

    void FillMenuBar(QMenuBar& bar) const;
    void FillToolBar(QToolBar& bar) const;
    // The editor's pop-up menu.
    QMenu* EditorMenu(QWidget* parent) const;

  private:
    std::array<QAction*, static_cast<std::size_t>(Command::Count)> actions_{};
};

}  // namespace tabulo::gui
