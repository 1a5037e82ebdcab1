/*
 * Runs list-making through a BackgroundRun whose worker callbacks are posted to this object's
 * thread: progress goes to ShowProgress and completion to TakeOver. TakeOver builds the Qt
 * document on a separate QThread. When that thread finishes, Show hands the core and Qt documents
 * to the editor in one TakeDocument call and reports the outcome. running_ stays true, and the OK
 * button disabled, from Start until Show.
 */
#include "gui/ListRunner.h"

#include <QApplication>
#include <QCursor>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QThread>

#include "gui/ListEditor.h"
#include "gui/MainWindow.h"
#include "gui/RunPanel.h"
#include "gui/StatusWindow.h"
#include "gui/TextFormats.h"
#include "gui/TextPositions.h"

namespace tabulo::gui {

struct ListRunner::Handover {
    FinishedRun run;
    std::unique_ptr<QTextDocument> text;
};

ListRunner::ListRunner(MainWindow& window, UserDialogs& dialogs, FileOpener open)
    : window_(window), dialogs_(dialogs), open_(std::move(open)) {
    // Both callbacks run on the worker thread; the window's side runs queued on its own.
    run_ = std::make_unique<BackgroundRun>(
        [this] { QMetaObject::invokeMethod(this, &ListRunner::ShowProgress, Qt::QueuedConnection); },
        [this] { QMetaObject::invokeMethod(this, &ListRunner::TakeOver, Qt::QueuedConnection); });
    connect(&window_.Status(), &StatusWindow::cancelRequested, this, &ListRunner::Abort);
}

// The worker is stopped and waited for, and so is any document builder, before members are
// destroyed; a busy cursor still set is restored.
ListRunner::~ListRunner() {
    run_->Abort();
    run_->Wait();
    if (builder_) builder_->wait();
    SetBusy(false);
}

bool ListRunner::Start(RunRequest request) {
    if (running_) return false;
    // The margin is read before the request moves into the run.
    const int leftMargin = request.settings.LeftMargin;
    if (!run_->Start(std::move(request))) return false;
    running_ = true;
    // A run empties the list first; the old one goes now, so two long lists are never held at once.
    auto empty = std::make_unique<Document>();
    empty->SetLeftMargin(leftMargin);
    window_.Editor().TakeDocument(std::move(empty));
    window_.Panel().OkButton()->setEnabled(false);
    return true;
}

void ListRunner::ShowProgress() {
    const RunStatus status = run_->Progress().Take();
    window_.SetStatusPanel(0, ToQString(status.panel0));
    window_.SetStatusPanel(1, ToQString(status.panel1));
    if (!status.caption.empty()) window_.setWindowTitle(ToQString(status.caption));
    StatusWindow& statusWindow = window_.Status();
    statusWindow.SetDirLabel(ToQString(status.dirLabel));
    // The status window is centred on the main window's screen only when it goes from hidden to
    // shown, so a window the user moved stays where it is while shown.
    if (status.statusWindowShown && !statusWindow.isVisible()) {
        statusWindow.SetVersionLabel(ToQString(status.versionLabel));
        if (const QScreen* screen = window_.screen()) {
            QRect frame = statusWindow.frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            statusWindow.move(frame.topLeft());
        }
        statusWindow.show();
    } else if (!status.statusWindowShown && statusWindow.isVisible()) {
        statusWindow.hide();
    }
    SetBusy(status.busy);
}

void ListRunner::SetBusy(bool busy) {
    // Qt stacks override cursors, so the flag makes setting and restoring strictly alternate.
    if (busy == busy_) return;
    busy_ = busy;
    if (busy) {
        QApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    } else {
        QApplication::restoreOverrideCursor();
    }
}

void ListRunner::TakeOver() {
    std::optional<FinishedRun> finished = run_->TakeResult();
    // With no result to take, nothing changes.
    if (!finished) return;
    // A last ShowProgress shows the final status before the list is built.
    ShowProgress();
    Q_EMIT runEnded();
    // The Qt document of a long list takes a moment to build: it is built away from the window,
    // which keeps responding, and handed over when done.
    auto handover = std::make_shared<Handover>(Handover{std::move(*finished), nullptr});
    // The document is built on another thread and then moved to this object's thread, so the
    // editor can own and use it.
    QThread* const target = thread();
    builder_ = QThread::create([handover, target] {
        handover->text = BuildTextDocument(*handover->run.document);
        handover->text->moveToThread(target);
    });
    // finished is emitted on the builder thread and delivered queued on this object's thread; the
    // shared handover keeps the run and document alive until then.
    connect(builder_, &QThread::finished, this, [this, handover] {
        builder_->deleteLater();
        builder_ = nullptr;
        Show(*handover);
    });
    builder_->start();
}

// running_ clears only here, so Start refuses while the document is still being built.
void ListRunner::Show(Handover& handover) {
    ListEditor& editor = window_.Editor();
    editor.TakeDocument(std::move(handover.run.document), std::move(handover.text));
    running_ = false;
    window_.Panel().OkButton()->setEnabled(true);
    Q_EMIT listShown();
    ReportRunEnd(handover.run.outcome, handover.run.request.settings, editor.Core(), dialogs_, open_);
}

}  // namespace tabulo::gui
