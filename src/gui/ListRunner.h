#pragma once

#include <QObject>

#include <memory>

#include "app/BackgroundRun.h"
#include "app/RunCompletion.h"
#include "platform/UserDialogs.h"

class QThread;

namespace tabulo::gui {

class MainWindow;

// Makes lists for the main window on a worker thread: the status bar, the status window, the
// caption and the busy cursor follow the run; Abort (Esc, Cancel) stops it; the finished list is
// made into the editor's document on another worker and taken over in one step; then what follows
// a run (old-format message, the browser question, an error) is shown. One run at a time: a run
// counts as running until the editor shows its list.
class ListRunner final : public QObject {
    Q_OBJECT

  public:
    ListRunner(MainWindow& window, UserDialogs& dialogs, FileOpener open);
    ~ListRunner() override;

    // False, and nothing started, while a run is in progress.
    bool Start(RunRequest request);
    bool IsRunning() const { return running_; }
    void Abort() { run_->Abort(); }

  Q_SIGNALS:
    // The run has ended; its list is being made into the editor's document.
    void runEnded();
    // The editor shows the list of the run that ended.
    void listShown();

  private:
    struct Handover;

    void ShowProgress();
    void TakeOver();
    void Show(Handover& handover);
    void SetBusy(bool busy);

    MainWindow& window_;
    UserDialogs& dialogs_;
    FileOpener open_;
    bool running_ = false;
    bool busy_ = false;
    QThread* builder_ = nullptr;
    std::unique_ptr<BackgroundRun> run_;  // last: it ends its worker before the rest goes
};

}  // namespace tabulo::gui
