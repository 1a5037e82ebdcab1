#include "cli/TerminalStatus.h"

#include <cstring>

#include "engine/RunState.h"
#include "platform/Utf8.h"

namespace tabulo {

TerminalStatus::TerminalStatus(std::ostream& err, bool live, const std::atomic<bool>* interrupted, int width)
    : err_(err), live_(live), interrupted_(interrupted), width_(width < 20 ? 80 : width) {}

void TerminalStatus::SetStatusPanel(int panel, std::string_view text) {
    if (panel == 1) panel1_ = text;
}

void TerminalStatus::ProcessMessages(RunState& state) {
    if (interrupted_ && interrupted_->load()) state.AbortRequested = true;
    if (!live_) return;
    // The clock is read every 64 calls only; the line is redrawn at most ten times a second.
    if ((++calls_ & 63) != 1 && drawn_) return;
    const auto now = std::chrono::steady_clock::now();
    if (drawn_ && now - lastDraw_ < std::chrono::milliseconds(100)) return;
    lastDraw_ = now;
    Draw(state);
}

void TerminalStatus::Draw(const RunState& state) {
    if (panel1_.empty()) return;  // nothing is being scanned yet
    const std::string count = "  (" + std::to_string(state.FileCount) + " files)";
    std::string text = panel1_;
    utf8::ReplaceControls(text);
    const std::size_t room = static_cast<std::size_t>(width_ - 1) - count.size();
    std::size_t columns = utf8::DisplayWidth(text);
    if (columns > room) {
        // Keep the end of a long path, where the folder being scanned is named: drop characters
        // from the front until the rest fits beside "...".
        std::size_t at = 0;
        while (at < text.size() && columns + 3 > room) {
            const std::size_t length = utf8::CharLength(text, at);
            columns -= utf8::DisplayWidth(std::string_view(text).substr(at, length));
            at += length;
        }
        text = "..." + text.substr(at);
    }
    err_ << "\r\x1b[K" << text << count << std::flush;
    drawn_ = true;
}

namespace {

constexpr std::size_t kNamedAtMost = 20;

std::string Shown(std::string_view text) {
    std::string shown(text);
    utf8::ReplaceControls(shown);  // a name cannot write to the terminal
    return shown;
}

}  // namespace

void TerminalStatus::Report(Unreadable& kind, const std::string& line) {
    ++kind.count;
    if (kind.named >= kNamedAtMost) return;
    ++kind.named;
    if (live_ && drawn_) err_ << "\r\x1b[K";
    drawn_ = false;  // drawn again with the next file
    err_ << "tabulo-cli: " << line << "\n" << std::flush;
}

void TerminalStatus::FolderUnreadable(std::string_view path, int error) {
    Report(folders_, "cannot read folder '" + Shown(path) + "': " + std::strerror(error));
}

void TerminalStatus::FileUnreadable(std::string_view path, std::string_view reason) {
    if (!filesReported_.emplace(path).second) return;
    Report(files_, "cannot read '" + Shown(path) + "': " + std::string(reason));
}

bool TerminalStatus::ReportUnreadable() {
    if (folders_.count > folders_.named) {
        err_ << "tabulo-cli: " << folders_.count - folders_.named << " more folders could not be read\n";
    }
    if (files_.count > files_.named) {
        err_ << "tabulo-cli: " << files_.count - files_.named << " more files could not be read\n";
    }
    return folders_.count + files_.count > 0;
}

void TerminalStatus::CloseStatusWindow() {
    if (live_ && drawn_) err_ << "\r\x1b[K" << std::flush;
    drawn_ = false;
}

}  // namespace tabulo
