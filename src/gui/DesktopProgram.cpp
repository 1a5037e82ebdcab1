/*
 * Runs the desktop program: it opens the settings session, builds the main window, its dialogs,
 * the list runner and the cataloguer support, and connects the window's commands to them. Start
 * fixes the order: the folder verb is registered before the session starts, and the cataloguers
 * are set up after it, from the started session's store. Once the window is shown, FirstShow
 * selects a folder and acts on the command line. Listings and catalog imports all go through the
 * runner, which takes one run at a time. Exit stores the chosen folders and saves the session.
 */
#include "gui/DesktopProgram.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QUrl>

#include "app/FolderVerb.h"
#include "app/RunRequest.h"
#include "app/WelcomeText.h"
#include "catalog/SettingsStoreReader.h"
#include "document/Document.h"
#include "gui/ListEditor.h"
#include "gui/ListRunner.h"
#include "gui/MainActions.h"
#include "gui/MainWindow.h"
#include "gui/NavigatorView.h"
#include "gui/QtDialogs.h"
#include "gui/RunPanel.h"
#include "gui/TextPositions.h"
#include "platform/TabuloError.h"

namespace tabulo::gui {

namespace {

// True when the desktop could open the file; the path is turned into a local file URL first.
// Start's default opener drops this result.
bool OpenWithDesktop(const std::string& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(ToQString(path)));
}

// No settings store: no cataloguer is known.
class NoStore final : public StoreTextReader {
  public:
    // With no store every key is missing and every text is empty, so the cataloguers still get a
    // reader to ask.
    bool KeyExists(std::string_view) const override { return false; }
    std::string ReadText(std::string_view, std::string_view) const override { return {}; }
};

}  // namespace

// session_ reads setup_.settingsPath after setup_ has taken the moved Setup, which holds only
// while setup_ is initialised first, that is, declared before session_.
DesktopProgram::DesktopProgram(Setup setup)
    : setup_(std::move(setup)),
      session_(setup_.settingsPath, SettingsSession::Writes::Always),
      locale_(Locale::FromEnvironment()) {
    Models().main.SetProgramPath(setup_.programPath);
}

DesktopProgram::~DesktopProgram() {
    // A run in progress ends before the window it reports to.
    runner_.reset();
}

void DesktopProgram::Start() {
    RegisterFolderVerb();
    session_.Start();
    ProgramWindows& program = Models();
    window_ = std::make_unique<MainWindow>(program.main, program.mode);
    // Dialogs passed in the setup are used but not owned; otherwise QtDialogs, parented to the
    // main window, are made and owned here.
    if (setup_.dialogs) {
        dialogs_ = setup_.dialogs;
    } else {
        ownDialogs_ = std::make_unique<QtDialogs>(window_.get());
        dialogs_ = ownDialogs_.get();
    }
    // The runner opens finished files with the setup's opener or, when there is none, with the
    // desktop's.
    runner_ = std::make_unique<ListRunner>(
        *window_, *dialogs_, setup_.open ? setup_.open : [](const std::string& path) { OpenWithDesktop(path); });
    // Runs after session_.Start, so that SetUpCataloguers can find the session's store.
    SetUpCataloguers();
    ConnectCommands();
    ShowWelcomeText();
    window_->ApplyStoredSize();
    window_->show();
    FirstShow();
}

void DesktopProgram::RegisterFolderVerb() {
    // Runs at every start, before the settings are read; a failure is ignored.
    if (setup_.applicationsDir.empty() || setup_.programPath.empty()) return;
    // update-desktop-database is started only when Register returns true, and it runs detached
    // without being waited for; only a TabuloError is swallowed, and any other exception leaves
    // Start.
    try {
        if (FolderVerb::Register(setup_.programPath, setup_.applicationsDir)) {
            // File managers learn of the entry from the folder's MIME cache.
            QProcess::startDetached(QStringLiteral("update-desktop-database"), {ToQString(setup_.applicationsDir)});
        }
    } catch (const TabuloError&) {
    }
}

void DesktopProgram::ShowWelcomeText() {
    auto document = std::make_unique<Document>();
    // The welcome text is laid out with the stored left margin, and the editor takes ownership of
    // the document.
    document->SetLeftMargin(Models().main.Settings().LeftMargin);
    WriteWelcomeText(*document);
    window_->Editor().TakeDocument(std::move(document));
}

void DesktopProgram::SetUpCataloguers() {
    // Without a store NoStore stands in, so Cataloguers always has a reader.
    if (SettingsStore* store = session_.Store()) {
        storeReader_ = std::make_unique<SettingsStoreReader>(*store);
    } else {
        storeReader_ = std::make_unique<NoStore>();
    }
    cataloguers_ = std::make_unique<Cataloguers>(*storeReader_);
    // The import dialog's folder starts at the stored one, and Exit writes it back.
    cataloguers_->dialogFolder = Models().main.PrevCatFolder();
    QAction* vaultix = window_->Actions()[Command::Vaultix];
    // The Vaultix command is shown only when the cataloguers find its program file on disk, and it
    // is enabled either way.
    vaultix->setVisible(
        cataloguers_->VaultixInstalled([](const std::string& path) { return QFileInfo::exists(ToQString(path)); }));
    vaultix->setEnabled(true);
    connect(vaultix, &QAction::triggered, this, [this] { cataloguers_->StartVaultix(OpenWithDesktop, *dialogs_); });
}

void DesktopProgram::ConnectCommands() {
    MainWindow& window = *window_;
    const MainActions& actions = window.Actions();
    connect(&window, &MainWindow::okRequested, this, &DesktopProgram::btnOKClick);
    connect(&window, &MainWindow::abortRequested, runner_.get(), &ListRunner::Abort);
    connect(&window, &MainWindow::closing, this, &DesktopProgram::Exit);
    connect(actions[Command::Save], &QAction::triggered, this, &DesktopProgram::Save);
    actions[Command::Save]->setEnabled(true);
    connect(actions[Command::ImportCatalog], &QAction::triggered, this, &DesktopProgram::ImportCatalogFromMenu);
    actions[Command::ImportCatalog]->setEnabled(true);
    QAction* treeView = actions[Command::TreeView];
    treeView->setEnabled(true);
    treeView->setChecked(Models().main.TreeViewDown());
    // The button follows "TreeView mode" of the Options window as ApplyOptions takes it over.
    treeViewShown_ =
        Models().main.changed.Connect([this, treeView] { treeView->setChecked(Models().main.TreeViewDown()); });
    // A click hands the button's new checked state, together with the Options model, to the main
    // model.
    connect(treeView, &QAction::triggered, this,
            [this](bool down) { Models().main.TreeViewButtonClick(Models().options, down); });
}

void DesktopProgram::FirstShow() {
    // The navigator opens at the folder it showed last, else at the user's home folder.
    const std::string& folder = Models().main.CurrentFolder();
    // A stored folder that is empty, or that SelectPath can no longer select, gives way to the
    // user's home folder.
    if (folder.empty() || !window_->Navigator().SelectPath(ToQString(folder))) {
        window_->Navigator().SelectPath(QDir::homePath());
    }
    // Recorded after this selection so that Exit can tell whether the user, or the command line,
    // moved away from it.
    startFolder_ = window_->Navigator().SelectedPath();
    window_->Panel().OkButton()->setFocus();
    window_->SetStatusPanel(0, QStringLiteral("Ready"));
    // Runs last, once the window is shown and has a selection, because it may select a folder and
    // start a run.
    RunCommandLine();
}

void DesktopProgram::RunCommandLine() {
    // Only the first argument counts: "-i" and a catalog path, or a folder.
    if (setup_.arguments.isEmpty()) return;
    const std::string argument = ToUtf8(setup_.arguments.constFirst());
    // The catalog path is the rest of the argument: "-i/data/a.idx" imports "/data/a.idx", and a
    // bare "-i" passes an empty path.
    if (argument.rfind("-i", 0) == 0) {
        runner_->Start(PrepareCatalogImport(Models(), argument.substr(2), ImportFrom::CommandLine, locale_));
        // AfterImport is given an empty name here, while the menu import passes the chosen file.
        cataloguers_->AfterImport({});
        return;
    }
    const StartFolder start = CheckStartFolder(argument);
    // A non-empty problem ends here with an error such as "Cannot list 'x': " followed by the
    // problem, and nothing is selected or run.
    if (!start.problem.empty()) {
        dialogs_->Error("Cannot list '" + argument + "': " + start.problem);
        return;
    }
    window_->Navigator().SelectPath(ToQString(start.path));
    // The folder is listed as though OK had been clicked.
    btnOKClick();
}

void DesktopProgram::btnOKClick() {
    // One run at a time; a folder must be selected.
    if (runner_->IsRunning()) return;
    const QString folder = window_->Navigator().SelectedPath();
    if (folder.isEmpty()) return;
    runner_->Start(PrepareListing(Models(), ToUtf8(folder), locale_));
}

void DesktopProgram::ImportCatalogFromMenu() {
    if (runner_->IsRunning()) return;
    // BeforeMenuImport runs before the file dialog, so it runs even when the dialog is cancelled
    // and nothing is imported.
    cataloguers_->BeforeMenuImport();
    FileDialogSetup setup;
    setup.filterList = "Vaultix catalog (*.idx)|*.idx";
    setup.folder = cataloguers_->dialogFolder;
    const std::optional<FileChoice> chosen = dialogs_->ChooseFileToOpen(setup);
    if (!chosen) return;
    runner_->Start(PrepareCatalogImport(Models(), chosen->fileName, ImportFrom::Menu, locale_));
    cataloguers_->AfterImport(chosen->fileName);
}

void DesktopProgram::Save() {
    SaveButtonClick(Models(), window_->Editor().Core(), *dialogs_);
}

void DesktopProgram::Exit() {
    // Aborting first ends any run before the folders and the session are saved.
    runner_->Abort();
    // The navigator's folder is stored once the user (or the command line) chose one, so a start
    // closed without a change leaves the stored folder as it was.
    const QString folder = window_->Navigator().SelectedPath();
    if (folder != startFolder_) Models().main.SetCurrentFolder(ToUtf8(folder));
    Models().main.SetPrevCatFolder(cataloguers_->dialogFolder);
    // SaveAtExit returns an error text that is empty on success; any failure is shown in an error
    // box.
    const std::string error = session_.SaveAtExit();
    if (!error.empty()) dialogs_->Error(error);
}

}  // namespace tabulo::gui
