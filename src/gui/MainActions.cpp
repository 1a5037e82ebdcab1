/*
 * Builds one QAction per command from a constant table and lays the actions out in the menu bar,
 * the tool bar and the editor's pop-up menu. The static_assert ties the table's length to
 * Command::Count, and each action is stored at its command's index, where operator[] finds it.
 * Every action starts disabled and is added to the window, whose handlers enable the commands they
 * serve.
 */
#include "gui/MainActions.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QWidget>

namespace tabulo::gui {

namespace {

// One row of the command table.
struct CommandText {
    Command command;
    const char* caption;   // menu caption, or the tool button's hint
    const char* shortcut;  // portable key text; empty for none
    const char* icon;      // icon theme name; empty for none
    bool checkable;
};

constexpr CommandText kCommands[] = {
    {Command::Save, "&Save", "Ctrl+S", "document-save", false},
    {Command::Print, "&Print", "Ctrl+P", "document-print", false},
    {Command::SaveSettings, "S&ave Settings", "Ctrl+Alt+S", "", false},
    {Command::LoadSettings, "&Load Settings", "Ctrl+Alt+L", "", false},
    {Command::ImportCatalog, "&Import Vaultix catalog", "Ctrl+O", "", false},
    {Command::Exit, "&Exit", "", "application-exit", false},
    {Command::Cut, "Cut", "Ctrl+X", "edit-cut", false},
    {Command::Copy, "Copy", "Ctrl+C", "edit-copy", false},
    {Command::CopyAsRtf, "Copy as RTF", "Ctrl+Alt+R", "", false},
    {Command::Paste, "Paste", "Ctrl+V", "edit-paste", false},
    {Command::PasteAsRtf, "Paste as RTF", "Ctrl+Alt+V", "", false},
    {Command::Find, "Find", "Ctrl+F", "edit-find", false},
    {Command::SearchAndReplace, "Search and replace", "Ctrl+R", "edit-find-replace", false},
    {Command::MoreOptions, "More options", "F8", "", false},
    {Command::Help, "&Help", "F1", "help-browser", false},
    {Command::Upgrade, "&Upgrade", "", "", false},
    {Command::Website, "&Website", "", "", false},
    {Command::Feedback, "&Feedback", "", "", false},
    {Command::About, "&About...", "", "help-about", false},
    {Command::Undo, "Undo", "", "edit-undo", false},
    {Command::TreeView, "Treeview mode", "", "format-indent-more-symbolic", true},
    {Command::Bold, "Bold", "", "format-text-bold", true},
    {Command::Italic, "Italic", "", "format-text-italic", true},
    {Command::Underline, "Underline", "", "format-text-underline", true},
    {Command::Font, "Font", "", "preferences-desktop-font", false},
    {Command::PageSetup, "Page setup", "", "document-page-setup", false},
    {Command::PrintPreview, "Print preview", "", "document-print-preview", false},
    {Command::Vaultix, "Vaultix", "", "drive-harddisk", false},
    {Command::Skyvault, "Skyvault", "", "network-server", false},
    {Command::SelectAll, "Select All", "Ctrl+A", "edit-select-all", false},
    {Command::CopyAsRtfPopup, "Copy as RTF", "Ctrl+Alt+C", "", false},
};
static_assert(std::size(kCommands) == static_cast<std::size_t>(Command::Count));

// Tool buttons with the hint each shows; a null entry is a separator.
constexpr Command kToolBar[] = {
    Command::Save,  Command::Undo,         Command::Find,      Command::Count,   Command::TreeView, Command::Count,
    Command::Bold,  Command::Italic,       Command::Underline, Command::Font,    Command::Count,    Command::PageSetup,
    Command::Print, Command::PrintPreview, Command::Count,     Command::Vaultix, Command::Skyvault};

// The hint of a command whose menu caption differs from its tool button's.
QString HintOf(Command command, const QString& caption) {
    // Save and Print get fixed hints; any other hint is the caption with '&' removed, so
    // "&About..." becomes "About...".
    switch (command) {
        case Command::Save:
            return QStringLiteral("Save");
        case Command::Print:
            return QStringLiteral("Print");
        default:
            return QString(caption).remove(QLatin1Char('&'));
    }
}

}  // namespace

MainActions::MainActions(QWidget* window) : QObject(window) {
    // Captions are read as UTF-8, shortcut and icon names as Latin-1; an empty string leaves the
    // shortcut or icon unset.
    for (const CommandText& c : kCommands) {
        const QString caption = QString::fromUtf8(c.caption);
        auto* action = new QAction(caption, window);
        if (*c.shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(c.shortcut)));
        // With WindowShortcut, a shortcut works while the window holding the action is active.
        action->setShortcutContext(Qt::WindowShortcut);
        if (*c.icon) action->setIcon(QIcon::fromTheme(QString::fromLatin1(c.icon)));
        action->setToolTip(HintOf(c.command, caption));
        action->setCheckable(c.checkable);
        action->setEnabled(false);  // each command is enabled by the window that handles it
        // Adding the action to the window makes its shortcut work even when no menu showing it is
        // open.
        window->addAction(action);
        actions_[static_cast<std::size_t>(c.command)] = action;
    }
    // The pop-up menu's Ctrl+Alt+C does what the menu's Ctrl+Alt+R does.
    connect((*this)[Command::CopyAsRtfPopup], &QAction::triggered, (*this)[Command::CopyAsRtf], &QAction::trigger);
    // The pop-up copy follows the menu copy's enabled state, so enabling CopyAsRtf is enough for
    // both.
    connect((*this)[Command::CopyAsRtf], &QAction::changed, (*this)[Command::CopyAsRtfPopup],
            [this] { (*this)[Command::CopyAsRtfPopup]->setEnabled((*this)[Command::CopyAsRtf]->isEnabled()); });
    // "Skyvault" is never shown; "Vaultix" only when the cataloguer is installed.
    (*this)[Command::Skyvault]->setVisible(false);
    (*this)[Command::Vaultix]->setVisible(false);
}

// File, Edit and Help menus, in that order; commands not listed here appear only on the tool bar,
// the pop-up menu or nowhere.
void MainActions::FillMenuBar(QMenuBar& bar) const {
    const MainActions& a = *this;
    QMenu* file = bar.addMenu(QStringLiteral("&File"));
    file->addActions({a[Command::Save], a[Command::Print]});
    file->addSeparator();
    file->addActions({a[Command::SaveSettings], a[Command::LoadSettings], a[Command::ImportCatalog]});
    file->addSeparator();
    file->addAction(a[Command::Exit]);

    QMenu* edit = bar.addMenu(QStringLiteral("&Edit"));
    edit->addActions(
        {a[Command::Cut], a[Command::Copy], a[Command::CopyAsRtf], a[Command::Paste], a[Command::PasteAsRtf]});
    edit->addSeparator();
    edit->addActions({a[Command::Find], a[Command::SearchAndReplace]});
    edit->addSeparator();
    edit->addAction(a[Command::MoreOptions]);

    QMenu* help = bar.addMenu(QStringLiteral("&Help"));
    help->addAction(a[Command::Help]);
    help->addSeparator();
    help->addActions({a[Command::Upgrade], a[Command::Website], a[Command::Feedback]});
    help->addSeparator();
    help->addAction(a[Command::About]);
}

void MainActions::FillToolBar(QToolBar& bar) const {
    for (const Command command : kToolBar) {
        // Command::Count entries in kToolBar stand for separators.
        if (command == Command::Count) {
            bar.addSeparator();
        } else {
            bar.addAction((*this)[command]);
        }
    }
}

QMenu* MainActions::EditorMenu(QWidget* parent) const {
    // The returned menu is owned by `parent` and shares the window's actions, so their enabled and
    // checked states show in it too.
    auto* menu = new QMenu(parent);
    const MainActions& a = *this;
    menu->addActions({a[Command::SelectAll], a[Command::Cut], a[Command::Copy], a[Command::CopyAsRtfPopup],
                      a[Command::Paste], a[Command::PasteAsRtf]});
    return menu;
}

}  // namespace tabulo::gui
