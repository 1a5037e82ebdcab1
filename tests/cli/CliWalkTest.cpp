// The walk as tabulo-cli shows it: trees deeper than a path can name, folders that cannot be
// read, links to folders.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "Fixtures.h"
#include "support/CliRunner.h"
#include "support/TempTree.h"

namespace tabulo {
namespace {

using test::CliRun;

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// A chain of nested folders far deeper than PATH_MAX, made and removed through folder handles
// (a path to its bottom cannot be handed to the system).
class DeepChain {
  public:
    DeepChain(const std::string& top, int depth, const std::string& name) : name_(name) {
        int fd = ::open(top.c_str(), O_RDONLY | O_DIRECTORY);
        for (int i = 0; i < depth && fd >= 0; ++i) {
            fds_.push_back(fd);
            ::mkdirat(fd, name.c_str(), 0755);
            fd = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
        }
        bottom_ = fd;
    }
    ~DeepChain() {
        if (bottom_ >= 0) {
            for (const std::string& file : files_)
                ::unlinkat(bottom_, file.c_str(), 0);
            ::close(bottom_);
        }
        for (auto it = fds_.rbegin(); it != fds_.rend(); ++it) {
            ::unlinkat(*it, name_.c_str(), AT_REMOVEDIR);
            ::close(*it);
        }
    }
    DeepChain(const DeepChain&) = delete;
    DeepChain& operator=(const DeepChain&) = delete;

    bool Made() const { return bottom_ >= 0; }
    // Puts a file with this content in the deepest folder.
    void File(const std::string& name, const std::string& content) {
        const int fd = ::openat(bottom_, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) return;
        files_.push_back(name);
        EXPECT_EQ(static_cast<ssize_t>(content.size()), ::write(fd, content.data(), content.size()));
        ::close(fd);
    }

  private:
    std::string name_;
    std::vector<int> fds_;
    std::vector<std::string> files_;
    int bottom_ = -1;
};

TEST(CliWalk, FoldersDeeperThanAPathCanNameAreListedCompletely) {
    test::TempTree tree;
    tree.File("top/first.txt");
    // 400 levels of 28 characters each: a path of over 11,000 bytes.
    DeepChain chain(tree.Path("top"), 400, "a-folder-with-a-longish-name");
    ASSERT_TRUE(chain.Made());
    chain.File("deep.txt", "");
    chain.File("descript.ion", "deep.txt Found at the bottom\r\n");
    const CliRun run =
        test::RunCliInProcess({"--all-levels", "--no-summary", "--autocomments", "--set", "cbDescript=on", "--set",
                               "FixedColumns=off", "--pattern", "%NAME|%COMM", tree.Path("top")});
    EXPECT_EQ(0, run.status) << run.err.substr(0, 500);
    EXPECT_EQ("", run.err.substr(0, 500));
    EXPECT_EQ(401u, Count(run.out, "Directory of "));
    EXPECT_NE(std::string::npos, run.out.find("\ndeep.txt|Found at the bottom\n"));
}

// Root reads everything: the folders are made unreadable for the user nobody, who lists them.
TEST(CliWalk, UnreadableFoldersAndFilesAreNamedAndTheRunEndsWithStatus3) {
    test::TempTree tree;
    tree.File("data/open/a.txt");
    tree.File("data/locked/hidden.txt");      // neither readable nor searchable
    tree.File("data/unsearchable/seen.txt");  // its names can be read, nothing about them
    tree.Text("data/open/song.mp3", test::Id3v1Tag("Song", "Band", "Disc", "2001", "", 1, 17));
    for (int i = 0; i < 24; ++i)
        tree.Text("data/open/secret" + std::to_string(10 + i) + ".mp3", "x");
    ASSERT_EQ(0, ::chmod(tree.Root().c_str(), 0755));
    ASSERT_EQ(0, ::chmod(tree.Path("data/locked").c_str(), 0700));
    ASSERT_EQ(0, ::chmod(tree.Path("data/unsearchable").c_str(), 0644));
    for (int i = 0; i < 24; ++i)
        ASSERT_EQ(0, ::chmod(tree.Path("data/open/secret" + std::to_string(10 + i) + ".mp3").c_str(), 0600));
    const CliRun run = test::RunCliAsNobody(
        {"--recurse", "--autocomments", "--set", "FixedColumns=off", "--pattern", "%NAME|%COMM", tree.Path("data")});
    EXPECT_EQ(3, run.status) << run.err;
    std::string files;
    for (int i = 0; i < 20; ++i)
        files += "tabulo-cli: cannot read '" + tree.Path("data/open/secret" + std::to_string(10 + i) + ".mp3") +
                 "': Permission denied\n";
    EXPECT_NE(std::string::npos, run.err.find(files)) << run.err;
    EXPECT_NE(std::string::npos, run.err.find("tabulo-cli: 4 more files could not be read\n")) << run.err;
    for (const std::string& line :
         {"tabulo-cli: cannot read folder '" + tree.Path("data/locked") + "': Permission denied\n",
          "tabulo-cli: cannot read folder '" + tree.Path("data/unsearchable") + "': Permission denied\n"}) {
        EXPECT_EQ(1u, Count(run.err, line)) << line;
    }
    EXPECT_EQ(2u + 20u + 1u, Count(run.err, "\n"));
    // The list goes on: every folder has its block, the readable files are there.
    EXPECT_NE(std::string::npos, run.out.find("Directory of " + tree.Path("data/locked") + "\n\n\n 0 file(s) found"));
    EXPECT_NE(std::string::npos, run.out.find("song.mp3|Song (Band - Disc)\n"));
}

// A FIFO or device where a reader expects a file is never read (a FIFO would block the run): it
// is named instead. The child process fails the test after 20 s instead of hanging it.
TEST(CliWalk, SpecialFilesAreNeverReadForMetadata) {
    test::TempTree tree;
    tree.Text("data/a.txt", "");
    ASSERT_EQ(0, ::mkfifo(tree.Path("data/descript.ion").c_str(), 0644));
    ASSERT_EQ(0, ::mkfifo(tree.Path("data/song.mp3").c_str(), 0644));
    ASSERT_EQ(0, ::mknod(tree.Path("data/zero.zip").c_str(), S_IFCHR | 0666, ::makedev(1, 5))) << "tests run as root";
    const test::ChildResult child = test::RunInChild(
        [&] {
            const CliRun run = test::RunCliInProcess({"--autocomments", "--set", "cbDescript=on", "--set",
                                                      "ZipContent=on", "--pattern", "%NAME %COMM", tree.Path("data")});
            return std::to_string(run.status) + "\n" + run.err;
        },
        false, 20);
    EXPECT_TRUE(child.ok) << child.output;
    EXPECT_EQ("3\ntabulo-cli: cannot read '" + tree.Path("data/descript.ion") + "': not a regular file\n" +
                  "tabulo-cli: cannot read '" + tree.Path("data/song.mp3") + "': not a regular file\n" +
                  "tabulo-cli: cannot read '" + tree.Path("data/zero.zip") + "': not a regular file\n",
              child.output);
}

TEST(CliWalk, LinksToFoldersAreShownAndWalkedOnlyWhenAsked) {
    test::TempTree tree;
    tree.File("data/real/x.txt");
    tree.Symlink("real", "data/link");
    tree.Symlink("..", "data/real/loop");
    const std::string data = tree.Path("data");
    struct Row {
        const char* name;
        std::vector<std::string> args;
        std::string out;
    };
    const Row rows[] = {
        {"DOS-like rows",
         {"--dos", "--no-header", "--no-summary", "--pattern", "%NAME", data},
         "link -> real" + std::string(18, ' ') + " <DIR>\nreal" + std::string(26, ' ') +
             " <DIR>\n\n 2 folder(s) found\n"},
        {"folders only",
         {"--folders-only", "--all-levels", data},
         "\n" + data + "\n" + data + "/link -> real\n" + data + "/real\n" + data + "/real/loop -> ..\n"},
        {"tree view",
         {"--tree", "--all-levels", "--relative", "--set", "FixedColumns=off", "--pattern", "%NAME", data},
         "|-- /\n|  \n|  |-- link -> real\n|  |-- real\n|  |  |-- x.txt\n|  |  \n|  |  |-- real/loop -> ..\n"},
        {"followed, with the loop shown as a link",
         {"--folders-only", "--all-levels", "--follow-links", data},
         "\n" + data + "\n" + data + "/link\n" + data + "/link/loop -> ..\n" + data + "/real\n" + data +
             "/real/loop -> ..\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CliRun run = test::RunCliInProcess(row.args);
        EXPECT_EQ(0, run.status) << run.err;
        EXPECT_NE(std::string::npos, run.out.find(row.out)) << run.out;
    }
}

}  // namespace
}  // namespace tabulo
