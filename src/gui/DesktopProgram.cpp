#include "gui/DesktopProgram.h"

#include <QDir>
#include <QProcess>
#include <QPushButton>

#include "app/FolderVerb.h"
#include "app/WelcomeText.h"
#include "document/Document.h"
#include "gui/ListEditor.h"
#include "gui/MainWindow.h"
#include "gui/NavigatorView.h"
#include "gui/RunPanel.h"
#include "platform/TabuloError.h"

namespace tabulo::gui {

DesktopProgram::DesktopProgram(Setup setup)
    : setup_(std::move(setup)), store_(setup_.settingsPath), program_(setup_.settingsPath.empty() ? nullptr : &store_) {
    program_.main.programPath = setup_.programPath;
}

DesktopProgram::~DesktopProgram() = default;

void DesktopProgram::Start() {
    RegisterFolderVerb();
    program_.StartUp();
    window_ = std::make_unique<MainWindow>(program_.main, program_.mode);
    connect(window_.get(), &MainWindow::closing, this, &DesktopProgram::Exit);
    ShowWelcomeText();
    window_->Refresh();
    window_->ApplyStoredSize();
    window_->show();
    FirstShow();
}

void DesktopProgram::RegisterFolderVerb() {
    // Runs at every start, before the settings are read; a failure is ignored.
    if (setup_.applicationsDir.empty() || setup_.programPath.empty()) return;
    try {
        if (FolderVerb::Register(setup_.programPath, setup_.applicationsDir)) {
            // File managers learn of the entry from the folder's MIME cache.
            QProcess::startDetached(QStringLiteral("update-desktop-database"),
                                    {QString::fromStdString(setup_.applicationsDir)});
        }
    } catch (const TabuloError&) {
    }
}

void DesktopProgram::ShowWelcomeText() {
    auto document = std::make_unique<Document>();
    document->SetLeftMargin(program_.main.settings.LeftMargin);
    WriteWelcomeText(*document);
    window_->Editor().TakeDocument(std::move(document));
}

void DesktopProgram::FirstShow() {
    // The navigator opens at the folder it showed last, else at the user's home folder.
    const std::string& folder = program_.main.currentFolder;
    if (folder.empty() || !window_->Navigator().SelectPath(QString::fromStdString(folder))) {
        window_->Navigator().SelectPath(QDir::homePath());
    }
    window_->Panel().OkButton()->setFocus();
    window_->SetStatusPanel(0, QStringLiteral("Ready"));
}

void DesktopProgram::Exit() {
    program_.main.currentFolder = window_->Navigator().SelectedPath().toStdString();
    program_.Exit();
}

}  // namespace tabulo::gui
