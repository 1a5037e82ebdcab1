/*
 * Gathers a run's status on the worker thread under one mutex and wakes the user-interface thread
 * sparingly. Each setter passes Update a change that stores its value and says whether it altered
 * the status; Update then decides whether to call wake. Take returns a copy and clears the pending
 * flag, which rearms the next wake.
 */
#include "app/RunProgress.h"

#include "engine/RunState.h"

namespace tabulo {

namespace {

// The shortest spacing between wakes caused only by count changes.
constexpr std::chrono::milliseconds kCountInterval{50};

// Sets a field; true when that changed it.
template <typename T>
bool Assign(T& field, const T& value) {
    if (field == value) return false;
    field = value;
    return true;
}

}  // namespace

RunStatus RunProgress::Take() {
    const std::lock_guard lock(mutex_);
    wakePending_ = false;
    return status_;
}

template <typename Change>
void RunProgress::Update(bool textChange, Change change) {
    bool wake = false;
    {
        const std::lock_guard lock(mutex_);
        // The change is applied before the test, so it is stored even when no wake follows:
        // nothing changed, a wake is still pending, or there is no callback.
        if (!change(status_) || wakePending_ || !wake_) return;
        const auto now = std::chrono::steady_clock::now();
        // Example: a count change 10 ms after the last wake is stored silently; one 50 ms or more
        // after it wakes. A text change wakes at once.
        if (textChange || now - lastWake_ >= kCountInterval) {
            wakePending_ = wake = true;
            lastWake_ = now;
        }
    }
    // Called after the lock is released, so a wake that calls Take on this thread does not
    // deadlock on the mutex.
    if (wake) wake_();
}

void RunProgress::SetStatusPanel(int panel, std::string_view text) {
    Update(true, [&](RunStatus& s) { return Assign(panel == 0 ? s.panel0 : s.panel1, std::string(text)); });
}

void RunProgress::SetDirLabel(std::string_view path) {
    Update(true, [&](RunStatus& s) { return Assign(s.dirLabel, std::string(path)); });
}

void RunProgress::SetCaption(std::string_view caption) {
    Update(true, [&](RunStatus& s) { return Assign(s.caption, std::string(caption)); });
}

void RunProgress::ShowStatusWindow(std::string_view versionLabel) {
    Update(true, [&](RunStatus& s) {
        // Both assignments run before the ||, so the label is stored even when the shown flag
        // changes too.
        const bool label = Assign(s.versionLabel, std::string(versionLabel));
        return Assign(s.statusWindowShown, true) || label;
    });
}

void RunProgress::CloseStatusWindow() {
    Update(true, [](RunStatus& s) { return Assign(s.statusWindowShown, false); });
}

void RunProgress::SetBusyCursor(bool busy) {
    Update(true, [&](RunStatus& s) { return Assign(s.busy, busy); });
}

void RunProgress::ProcessMessages(RunState& state) {
    Update(false, [&](RunStatus& s) {
        // The file count is assigned first so that || cannot skip it when the folder count
        // changed.
        const bool files = Assign(s.fileCount, state.FileCount);
        return Assign(s.folderCount, state.FolderCount) || files;
    });
}

}  // namespace tabulo
