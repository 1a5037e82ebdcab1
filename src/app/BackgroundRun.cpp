/*
 * Runs one listing at a time on a std::thread. Start claims running_, joins the previous worker,
 * drops any untaken result and clears the abort flag before Work begins. Work fills a new
 * Document, stores the FinishedRun under mutex_, clears running_ and then calls the finished
 * callback. TakeResult moves that result out once, and the destructor aborts and joins.
 */
#include "app/BackgroundRun.h"

#include <exception>
#include <utility>

namespace tabulo {

BackgroundRun::BackgroundRun(std::function<void()> progressWake, std::function<void()> finished)
    : progress_(std::move(progressWake)), finished_(std::move(finished)) {}

BackgroundRun::~BackgroundRun() {
    Abort();
    Wait();
}

bool BackgroundRun::Start(RunRequest request) {
    // exchange sets the flag and returns its old value, so of two Starts only the first one sees
    // false and goes on.
    if (running_.exchange(true)) return false;
    if (worker_.joinable() && worker_.get_id() == std::this_thread::get_id()) {
        running_ = false;  // called from a callback on the worker thread
        return false;
    }
    // running_ is false here, so Work has already stored its result; the join waits only for the
    // finished callback to return.
    Wait();  // the previous worker has stored its result; let it end
    {
        const std::lock_guard lock(mutex_);
        result_.reset();
    }
    state_.AbortRequested = false;
    worker_ = std::thread(&BackgroundRun::Work, this, std::move(request));
    return true;
}

void BackgroundRun::Abort() {
    state_.AbortRequested = true;
}

std::optional<FinishedRun> BackgroundRun::TakeResult() {
    const std::lock_guard lock(mutex_);
    // Moving out of an optional leaves it engaged, so the reset is what makes a second call return
    // none.
    std::optional<FinishedRun> result = std::move(result_);
    result_.reset();
    return result;
}

void BackgroundRun::Wait() {
    if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) worker_.join();
}

void BackgroundRun::Work(RunRequest request) {
    auto document = std::make_unique<Document>();
    // The editor shows the list with the margin the settings give.
    document->SetLeftMargin(request.settings.LeftMargin);
    RunOutcome outcome;
    try {
        outcome = ExecuteRun(request, state_, *document, progress_);
    } catch (const std::exception& e) {
        // A thrown run still stores a FinishedRun, with its document as far as it got and the
        // error text.
        outcome.error = e.what();
    }
    {
        const std::lock_guard lock(mutex_);
        result_ = FinishedRun{std::move(document), std::move(outcome), std::move(request)};
    }
    // Cleared only after the result is stored, so a Start that gets past the flag always finds the
    // result there to drop.
    running_ = false;
    if (finished_) finished_();
}

}  // namespace tabulo
