/*
 * Runs a function in a forked child, optionally as user nobody, and gives back the text it
 * returns. The child writes that text to a pipe and exits at once. The parent reads until end of
 * file or a deadline, kills the child on timeout, reaps it, and reports ok only for a normal zero
 * exit.
 */
#include "support/ChildProcess.h"

#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace tabulo::test {

namespace {

// Repeats partial writes until all text is written, retrying on EINTR, and stops quietly on an
// error or a zero-byte write.
void WriteAll(int fd, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

bool BecomeNobody() {
    // Groups are dropped before the user, because once the uid is nobody the process may no longer
    // change its groups. The last check confirms the switch took effect.
    return ::setgroups(0, nullptr) == 0 && ::setresgid(kNobody, kNobody, kNobody) == 0 &&
           ::setresuid(kNobody, kNobody, kNobody) == 0 && ::geteuid() == kNobody;
}

}  // namespace

ChildResult RunInChild(const std::function<std::string()>& body, bool asNobody, int timeoutSeconds) {
    int channel[2];
    if (::pipe(channel) != 0) return {false, "pipe failed"};
    const pid_t child = ::fork();
    if (child < 0) return {false, "fork failed"};
    if (child == 0) {
        ::close(channel[0]);
        const bool ready = !asNobody || BecomeNobody();
        // On failure, errno comes from the call that failed. Exiting with 1 makes the result not
        // ok.
        const std::string result = ready ? body() : std::string("cannot become nobody: ") + std::strerror(errno);
        WriteAll(channel[1], result);
        ::close(channel[1]);
        ::_exit(ready ? 0 : 1);
    }
    ::close(channel[1]);
    std::string output;
    bool timedOut = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{channel[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        // A poll timeout loops back, where the remaining time is found to be used up.
        if (ready <= 0) continue;
        char buffer[4096];
        const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // End of file means the child closed its end, so the output is complete.
        if (n <= 0) break;
        output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(channel[0]);
    if (timedOut) ::kill(child, SIGKILL);
    int status = 0;
    // The child is reaped in both cases, and waitpid is retried if a signal interrupts it.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut) return {false, "still running after " + std::to_string(timeoutSeconds) + " s"};
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0, output};
}

}  // namespace tabulo::test
