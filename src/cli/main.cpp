// tabulo-cli: lists a folder as plain text, an HTML page or a delimited list.
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <iostream>

#include "cli/Cli.h"
#include "document/AtomicFile.h"

namespace {

std::atomic<bool> gInterrupted{false};
std::atomic<int> gSignal{0};

// The first SIGINT, SIGTERM or SIGHUP stops the walk and lets the list end properly (an -o file
// is then left as it was, the incomplete list kept beside it); a second one ends the program at
// once, without leaving a temporary file behind.
void OnSignal(int signal) {
    int none = 0;
    if (gSignal.compare_exchange_strong(none, signal)) {
        gInterrupted = true;
        return;
    }
    tabulo::AtomicFile::RemoveTemporaries();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// A deep tree is walked with one open handle per level: allow as many as the system lets us.
void RaiseOpenFileLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

}  // namespace

int main(int argc, char** argv) {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
    RaiseOpenFileLimit();

    std::vector<std::string> args(argv + 1, argv + argc);
    tabulo::FdSink out(STDOUT_FILENO);
    tabulo::CliIo io{out, std::cerr};
    io.errIsTerminal = ::isatty(STDERR_FILENO) == 1;
    winsize size{};
    if (io.errIsTerminal && ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        io.terminalWidth = size.ws_col;
    }
    io.interrupted = &gInterrupted;
    int status = tabulo::RunCli(args, io);
    if (!out.Flush() && status == 0) {
        std::cerr << "tabulo-cli: cannot write the list: " << std::strerror(out.Error()) << "\n";
        return 1;
    }
    // Stopped by a signal: the shell's convention, 128 + its number (130 for Ctrl-C).
    if (status == 130 && gSignal != 0) status = 128 + gSignal;
    return status;
}
