// What -o does to the file it names: special files are written in place, an incomplete list never
// replaces a good one, and failures say what went wrong.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "Fixtures.h"
#include "support/CliRunner.h"
#include "support/TempTree.h"

// The process environment, passed to posix_spawn so that the child sees the same variables.
extern char** environ;

namespace tabulo {
namespace {

namespace fs = std::filesystem;
using test::CliRun;

// Base arguments: no header, no summary, no padding, and only names, so each file gives exactly
// one line holding its name.
const std::vector<std::string> kPlain = {"--no-header",      "--no-summary", "--set",
                                         "FixedColumns=off", "--pattern",    "%NAME"};

// Appends the test's own arguments after the base ones.
std::vector<std::string> Args(std::vector<std::string> extra) {
    std::vector<std::string> args = kPlain;
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

TEST(CliOutputFile, SpecialFilesAreWrittenInPlace) {
    test::TempTree tree;
    tree.File("data/a.txt");
    tree.Folder("out");
    ASSERT_EQ(0, ::mkfifo(tree.Path("out/fifo").c_str(), 0644));
    tree.Symlink("fifo", "out/link");
    // The read end is opened first and without blocking. Opening a FIFO for writing waits for a
    // reader, so the program's open of the FIFO cannot complete without it.
    const int reader = ::open(tree.Path("out/fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    for (const char* name : {"out/fifo", "out/link"}) {
        SCOPED_TRACE(name);
        // The same FIFO is written twice: once directly, and once through the symlink that points
        // to it.
        const CliRun run = test::RunCliInProcess(Args({"-o", tree.Path(name), tree.Path("data")}));
        EXPECT_EQ(0, run.status) << run.err;
        char buffer[64];
        // A non-blocking read returns -1 when nothing arrived. The max with 0 turns that into an
        // empty string, so the comparison fails cleanly.
        const ssize_t n = ::read(reader, buffer, sizeof buffer);
        EXPECT_EQ("a.txt\n", std::string(buffer, static_cast<std::size_t>(std::max<ssize_t>(0, n))));
    }
    ::close(reader);
    // symlink_status does not follow links, so this checks that the FIFO itself was not replaced
    // by a regular file.
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(tree.Path("out/fifo"))));
    EXPECT_TRUE(fs::is_symlink(tree.Path("out/link")));
    // Exactly the two original entries remain: no temporary or renamed file was left in the
    // folder.
    EXPECT_EQ((std::vector<std::string>{"fifo", "link"}), test::NamesIn(tree.Path("out")));
}

// A full disk, as a copy of the full device gives it (never the real /dev/full, which an old
// program would have replaced).
TEST(CliOutputFile, AFullDiskSaysSo) {
    test::TempTree tree;
    tree.File("data/a.txt");
    // mknod of a character device needs root, as the failure message says. The node is a copy of
    // the full device, so every write fails with no space.
    ASSERT_EQ(0, ::mknod(tree.Path("full").c_str(), S_IFCHR | 0666, ::makedev(1, 7))) << "tests run as root";
    const CliRun toFile = test::RunCliInProcess(Args({"-o", tree.Path("full"), tree.Path("data")}));
    EXPECT_EQ(1, toFile.status);
    EXPECT_EQ("tabulo-cli: cannot write '" + tree.Path("full") + "': No space left on device\n", toFile.err);
    // The device node is still a character device afterwards, so the program wrote into it rather
    // than replacing it.
    EXPECT_TRUE(fs::is_character_file(fs::symlink_status(tree.Path("full"))));

    // Standard output on a full disk.
    test::IsolateSettings();
    // Here the full device is standard output itself, given to RunCli directly as an FdSink
    // instead of going through -o.
    const int fd = ::open(tree.Path("full").c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    FdSink out(fd);
    std::ostringstream err;
    static const Locale locale;
    CliIo io{out, err};
    io.locale = &locale;
    EXPECT_EQ(1, RunCli(Args({tree.Path("data")}), io));
    // Without a file name, the message speaks of "the list" instead of naming a path.
    EXPECT_EQ("tabulo-cli: cannot write the list: No space left on device\n", err.str());
    ::close(fd);
}

// An interrupted run, one that ends in an error and a refused catalog all leave the old list as
// it was; what was found goes beside it.
TEST(CliOutputFile, AnIncompleteListNeverReplacesTheFile) {
    test::TempTree tree;
    tree.File("data/a/1.txt");
    // The second line's size "twelve" is not a number. The first line has already been listed when
    // the import fails, so the partial file holds "x.txt\n".
    tree.Text("bad.idx", "C:\\A\\x.txt/12/1.1.2006\r\nC:\\B\\y.txt/twelve/1.1.2006\r\n");
    // The same catalog with a "1 KB" size is refused as a whole, and the partial file holds the
    // "Unable to import catalog" text.
    tree.Text("old.idx", "C:\\A\\x.txt/12/1.1.2006\r\nC:\\B\\y.txt/1 KB/1.1.2006\r\n");
    // The flag is set from the start, so the run counts as interrupted at once and ends with
    // status 130.
    const std::atomic<bool> interrupted{true};
    struct Row {
        const char* name;
        std::vector<std::string> args;
        const std::atomic<bool>* interrupted;
        int status;
        std::string partial;
    };
    const Row rows[] = {
        {"interrupted", {"--recurse", "--total-summary", tree.Path("data")}, &interrupted, 130, " Total summary:"},
        {"an error", {"-i" + tree.Path("bad.idx")}, nullptr, 1, "x.txt\n"},
        {"a refused catalog", {"-i" + tree.Path("old.idx")}, nullptr, 1, "Unable to import catalog"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row restores the good list and removes the previous row's partial file, so the
        // checks see only this row's output.
        tree.Text("out/list.txt", "good list");
        ::unlink(tree.Path("out/list.txt.partial").c_str());
        std::vector<std::string> args = Args({"-o", tree.Path("out/list.txt")});
        args.insert(args.end(), row.args.begin(), row.args.end());
        const CliRun run = test::RunCliInProcess(args, row.interrupted);
        EXPECT_EQ(row.status, run.status) << run.err;
        EXPECT_EQ("good list", test::ReadFile(tree.Path("out/list.txt")));
        // Only a fragment is checked: the partial file holds whatever was found, in each case
        // including the given text.
        EXPECT_NE(std::string::npos, test::ReadFile(tree.Path("out/list.txt.partial")).find(row.partial));
        EXPECT_NE(std::string::npos,
                  run.err.find("incomplete list written to '" + tree.Path("out/list.txt.partial") + "'"))
            << run.err;
        // The folder holds exactly the old list and the partial file: no temporary file is left
        // behind.
        EXPECT_EQ((std::vector<std::string>{"list.txt", "list.txt.partial"}), test::NamesIn(tree.Path("out")));
    }
}

TEST(CliOutputFile, RefusesToReplaceAFileTheUserCannotWrite) {
    test::TempTree tree;
    tree.File("data/a.txt");
    tree.Text("out/list.txt", "kept");
    // The folder is writable by everyone but the file is read-only. A rename into the folder would
    // succeed, so keeping the file shows that the program refuses on the file's own permission.
    ASSERT_EQ(0, ::chmod(tree.Root().c_str(), 0755));
    ASSERT_EQ(0, ::chmod(tree.Path("out").c_str(), 0777));
    ASSERT_EQ(0, ::chmod(tree.Path("out/list.txt").c_str(), 0444));
    // Runs the program as the unprivileged user nobody, for whom the 0444 file cannot be written.
    const CliRun run = test::RunCliAsNobody(Args({"-o", tree.Path("out/list.txt"), tree.Path("data")}));
    EXPECT_EQ(1, run.status) << run.err;
    EXPECT_EQ("tabulo-cli: cannot write '" + tree.Path("out/list.txt") + "': Permission denied\n", run.err);
    EXPECT_EQ("kept", test::ReadFile(tree.Path("out/list.txt")));
    // Nothing was created beside the file, not even a partial list.
    EXPECT_EQ(std::vector<std::string>{"list.txt"}, test::NamesIn(tree.Path("out")));
}

// The real program stops on SIGINT, SIGTERM and SIGHUP as on Ctrl-C: the old list stays, what
// was found goes beside it, and no temporary file is left behind.
TEST(CliProgramSignals, StopLeavesTheOldListAndNoTemporaryFile) {
    test::IsolateSettings();
    test::TempTree tree;
    // With ZipContent=on, the program looks inside this archive, which keeps it working long
    // enough to be signalled mid-run.
    tree.Text("data/bomb.tar.bz2", test::ZeroBomb(2000));  // seconds of work
    struct Row {
        int signal;
        int status;
    };
    // Each expected status is 128 plus the signal number: 2, 15 and 1 give 130, 143 and 129.
    for (const Row row : {Row{SIGINT, 130}, Row{SIGTERM, 143}, Row{SIGHUP, 129}}) {
        SCOPED_TRACE(row.signal);
        tree.Text("out/list.txt", "good list");
        ::unlink(tree.Path("out/list.txt.partial").c_str());
        const std::string out = tree.Path("out/list.txt");
        const std::string data = tree.Path("data");
        // argv points into out and data, which live until the end of the loop body, past the
        // spawn.
        std::vector<const char*> argv = {TABULO_CLI_PATH, "--set",      "ZipContent=on", "--total-summary", "-o",
                                         out.c_str(),     data.c_str(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's stderr goes to /dev/null so that its messages do not mix into the test
        // output.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t child = 0;
        ASSERT_EQ(0,
                  ::posix_spawn(&child, TABULO_CLI_PATH, &actions, nullptr, const_cast<char**>(argv.data()), environ));
        posix_spawn_file_actions_destroy(&actions);
        // Once the temporary file is there, the program is writing the list.
        const auto start = std::chrono::steady_clock::now();
        // Waits up to 10 seconds for a second entry in "out", the temporary file, and then signals
        // the child either way.
        while (test::NamesIn(tree.Path("out")).size() < 2 &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ::kill(child, row.signal);
        int status = 0;
        const auto signalled = std::chrono::steady_clock::now();
        // Polls without blocking for up to 5 seconds. After that the child is killed and reaped so
        // the test neither hangs nor leaves a zombie.
        while (::waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() - signalled > std::chrono::seconds(5)) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
                ADD_FAILURE() << "the program did not stop within 5 seconds";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // A normal exit with the status shows that the program caught the signal and finished its
        // cleanup, rather than being terminated by the signal.
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(row.status, WEXITSTATUS(status));
        EXPECT_EQ("good list", test::ReadFile(out));
        EXPECT_NE(std::string::npos, test::ReadFile(out + ".partial").find(" Total summary:"));
        // The temporary file is gone: only the old list and the partial list remain.
        EXPECT_EQ((std::vector<std::string>{"list.txt", "list.txt.partial"}), test::NamesIn(tree.Path("out")));
    }
}

}  // namespace
}  // namespace tabulo
