#pragma once

#include <atomic>
#include <chrono>
#include <ostream>
#include <string>
#include <unordered_set>

#include "engine/RunServices.h"

namespace tabulo {

// The command line's observer of a run: turns an interrupt (Ctrl-C) into AbortRequested and, on
// a terminal, keeps one live status line on standard error (folder being scanned, files so far),
// cleared when the run ends. Folders and files that could not be read are named on standard
// error, one line each, the first 20 of each kind; the rest are counted.
class TerminalStatus : public RunObserver {
  public:
    TerminalStatus(std::ostream& err, bool live, const std::atomic<bool>* interrupted, int width);

    void SetStatusPanel(int panel, std::string_view text) override;
    void ProcessMessages(RunState& state) override;
    void CloseStatusWindow() override;
    void FolderUnreadable(std::string_view path, int error) override;
    void FileUnreadable(std::string_view path, std::string_view reason) override;

    // The last text of status panel 1 ("12 files found" once the run has ended).
    const std::string& Panel1() const { return panel1_; }
    // Says how many more folders and files could not be read than were named; true when any
    // could not be read.
    bool ReportUnreadable();

  private:
    // Folders or files that could not be read: how many, and how many of them were named.
    struct Unreadable {
        std::size_t count = 0;
        std::size_t named = 0;
    };

    void Draw(const RunState& state);
    void Report(Unreadable& kind, const std::string& line);

    std::ostream& err_;
    bool live_;
    const std::atomic<bool>* interrupted_;
    int width_;
    std::string panel1_;
    bool drawn_ = false;
    unsigned calls_ = 0;
    std::chrono::steady_clock::time_point lastDraw_{};
    Unreadable folders_, files_;
    std::unordered_set<std::string> filesReported_;  // a file read by two readers is named once
};

}  // namespace tabulo
