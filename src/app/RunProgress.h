#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "engine/RunServices.h"

namespace tabulo {

// What the main window shows of a run: the two status bar panels, the status window with its
// folder label, the window caption, the busy cursor and the counts so far.
struct RunStatus {
    std::string panel0;        // "Press ESC to abort", "Ready", ...
    std::string panel1;        // "Scanning /home/ann", "12 files found", ...
    std::string dirLabel;      // the status window's folder
    std::string versionLabel;  // the status window's "Tabulo Pro 3.3"
    std::string caption;       // the main window's caption; empty until a run sets it
    bool statusWindowShown = false;
    bool busy = false;  // the busy cursor
    std::int32_t fileCount = 0;
    std::int32_t folderCount = 0;

    friend bool operator==(const RunStatus&, const RunStatus&) = default;
};

// The observer of a run on a worker thread, for a window on the user-interface thread. The
// worker's calls only store the latest status; `wake` tells the window that there is news, at
// most once until the window picks it up with Take, so the window's event queue never fills
// however fast the run goes (text changes wake at once, changes of the counts alone at most every
// 50 ms). The desktop program queues a call of Take to its own thread from `wake`
// (QMetaObject::invokeMethod with Qt::QueuedConnection); a window may also poll Take on a timer.
class RunProgress final : public RunObserver {
  public:
    // `wake` runs on the worker thread.
    explicit RunProgress(std::function<void()> wake = {}) : wake_(std::move(wake)) {}

    // The latest status; the next news wakes the window again. Any thread.
    RunStatus Take();

    // The run's side (worker thread).
    void SetStatusPanel(int panel, std::string_view text) override;
    void SetDirLabel(std::string_view path) override;
    void SetCaption(std::string_view caption) override;
    void ShowStatusWindow(std::string_view versionLabel) override;
    void CloseStatusWindow() override;
    void SetBusyCursor(bool busy) override;
    void ProcessMessages(RunState& state) override;

  private:
    // Stores a change under the lock and wakes the window when it should.
    template <typename Change>
    void Update(bool textChange, Change change);

    std::function<void()> wake_;
    std::mutex mutex_;
    RunStatus status_;
    bool wakePending_ = false;
    std::chrono::steady_clock::time_point lastWake_{};
};

}  // namespace tabulo
