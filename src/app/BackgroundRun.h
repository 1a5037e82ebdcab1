#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "app/RunProgress.h"
#include "app/RunRequest.h"
#include "document/Document.h"

namespace tabulo {

// A run that has ended, handed over in one piece.
struct FinishedRun {
    std::unique_ptr<Document> document;  // the new list; the editor takes it over as it is
    RunOutcome outcome;
    RunRequest request;  // what was run; its settings decide how the list is saved
};

// One listing or catalog import at a time on a worker thread, for the desktop program.
//  - Start takes a copy of the windows' state (RunRequest), clears the abort flag and starts the
//    worker, which fills a fresh Document. A second Start while a run is in progress is refused.
//  - Abort (Esc, the status window's Cancel) sets the flag the run checks between files and
//    folders, from the user-interface thread, at any moment: a run stops at its next check
//    however early, and still gets its closing lines. The flag belongs to this class: the run
//    never clears it, Start does. Abort while idle has no effect on the next run.
//  - Status texts and counts reach the window through Progress() (see RunProgress), whose `wake`
//    the caller passes here. When the run has ended, `finished` is called on the worker thread;
//    the window queues a call of TakeResult to its own thread there, and gets the finished run
//    exactly once. Neither callback may call Start.
// Start, Abort, IsRunning and TakeResult belong to one thread (the user-interface thread).
// Destroying a BackgroundRun aborts a run in progress and waits for the worker.
class BackgroundRun {
  public:
    explicit BackgroundRun(std::function<void()> progressWake = {}, std::function<void()> finished = {});
    ~BackgroundRun();
    BackgroundRun(const BackgroundRun&) = delete;
    BackgroundRun& operator=(const BackgroundRun&) = delete;

    // False, and nothing started, while a run is in progress. A result not taken yet is dropped.
    bool Start(RunRequest request);
    void Abort();
    bool IsRunning() const { return running_; }
    // The finished run, once; none while running or when it was taken already.
    std::optional<FinishedRun> TakeResult();
    // Waits until the worker has ended (for closing the window, and for tests).
    void Wait();

    RunProgress& Progress() { return progress_; }

  private:
    void Work(RunRequest request);

    RunProgress progress_;
    std::function<void()> finished_;
    RunState state_;
    std::atomic<bool> running_{false};
    std::mutex mutex_;  // guards result_
    std::optional<FinishedRun> result_;
    std::thread worker_;
};

}  // namespace tabulo
