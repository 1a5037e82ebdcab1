/*
 * Checks how AtomicFile writes out a file. For a regular file it writes a temporary beside the
 * target and leaves the target as it was until Commit, and KeepPartial keeps unfinished content as
 * FILE.partial. FIFOs and character devices, even when reached through a symlink, are written in
 * place and stay what they are. Folders, sockets and files the user may not write are refused in
 * the constructor with a TabuloError that names the path. Tests that need an unprivileged user run
 * their check in a child process as nobody.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "document/AtomicFile.h"
#include "platform/TabuloError.h"
#include "support/ChildProcess.h"
#include "support/TempTree.h"

namespace tabulo {
namespace {

namespace fs = std::filesystem;

// Writes straight to the descriptor AtomicFile hands out and asserts that the whole text went in
// one write.
void WriteText(AtomicFile& file, const std::string& text) {
    ASSERT_EQ(static_cast<ssize_t>(text.size()), ::write(file.Fd(), text.data(), text.size()));
}

// A FIFO with a reader waiting, so writing to it does not block; the reader gets what was written.
class FifoReader {
  public:
    explicit FifoReader(const std::string& path) {
        EXPECT_EQ(0, ::mkfifo(path.c_str(), 0644));
        // Opening the read end with O_NONBLOCK returns at once even with no writer, and once it is
        // open a writer's open of the FIFO does not block.
        fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    }
    ~FifoReader() { ::close(fd_); }
    std::string Read() const {
        char buffer[256];
        // One read is enough because the tests write fewer than 256 bytes; 0 or an error gives an
        // empty string.
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
    }

  private:
    int fd_ = -1;
};

TEST(AtomicFile, SpecialFilesAreWrittenInPlaceNeverReplaced) {
    test::TempTree tree;
    FifoReader reader(tree.Path("fifo"));
    tree.Symlink("fifo", "link-to-fifo");
    {
        AtomicFile file(tree.Path("fifo"));
        // InPlace shows that the FIFO itself is written, not a temporary.
        EXPECT_TRUE(file.InPlace());
        WriteText(file, "one ");
        file.Commit();
    }
    {
        // Opened through the symlink, the FIFO it points to is written, and the link stays a link.
        AtomicFile file(tree.Path("link-to-fifo"));
        WriteText(file, "two");
        EXPECT_EQ("", file.KeepPartial());  // nothing to keep beside a FIFO: it has it all
    }
    // Both writes reached the reader in order, even though the second file was never committed.
    EXPECT_EQ("one two", reader.Read());
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(tree.Path("fifo"))));
    EXPECT_TRUE(fs::is_symlink(tree.Path("link-to-fifo")));

    // A character device (the null device, made here so the real one is never at stake).
    ASSERT_EQ(0, ::mknod(tree.Path("null").c_str(), S_IFCHR | 0666, ::makedev(1, 3))) << "tests run as root";
    {
        AtomicFile file(tree.Path("null"));
        WriteText(file, "gone");
        file.Commit();
    }
    EXPECT_TRUE(fs::is_character_file(fs::symlink_status(tree.Path("null"))));
    // No temporary or partial file is left in the folder.
    EXPECT_EQ((std::vector<std::string>{"fifo", "link-to-fifo", "null"}), test::NamesIn(tree.Root()));
}

TEST(AtomicFile, FoldersAndSocketsAreRefused) {
    test::TempTree tree;
    tree.Folder("folder");
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = tree.Path("socket");
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(0, ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address));
    struct Row {
        const char* name;
        std::string message;
    };
    // Each refusal is thrown from the constructor. A folder gets the system's error text, a socket
    // gets a fixed text.
    for (const Row& row : {Row{"folder", "Is a directory"}, Row{"socket", "it is a socket"}}) {
        SCOPED_TRACE(row.name);
        try {
            AtomicFile file(tree.Path(row.name));
            ADD_FAILURE() << "not refused";
        } catch (const TabuloError& e) {
            EXPECT_EQ("cannot write '" + tree.Path(row.name) + "': " + row.message, e.what());
        }
    }
    ::close(s);
    // The refused socket is left where it was.
    EXPECT_TRUE(fs::is_socket(fs::symlink_status(socketPath)));
}

TEST(AtomicFile, IncompleteContentIsKeptBesideTheFile) {
    test::TempTree tree;
    tree.Text("list.txt", "good list");
    std::string partial;
    {
        AtomicFile file(tree.Path("list.txt"));
        WriteText(file, "half");
        partial = file.KeepPartial();
    }
    // KeepPartial returns the kept path, which is the target name plus ".partial", while the
    // original keeps its old content.
    EXPECT_EQ(tree.Path("list.txt.partial"), partial);
    EXPECT_EQ("good list", test::ReadFile(tree.Path("list.txt")));
    EXPECT_EQ("half", test::ReadFile(partial));
    EXPECT_EQ((std::vector<std::string>{"list.txt", "list.txt.partial"}), test::NamesIn(tree.Root()));
}

TEST(AtomicFile, TemporariesCanBeRemovedFromASignalHandler) {
    test::TempTree tree;
    AtomicFile file(tree.Path("list.txt"));
    // The constructor has already made the temporary; it is the only entry because list.txt does
    // not exist yet.
    EXPECT_EQ(1u, test::NamesIn(tree.Root()).size());
    AtomicFile::RemoveTemporaries();
    EXPECT_TRUE(test::NamesIn(tree.Root()).empty());
}

// Root may write any file; the refusal is tested as the user nobody.
TEST(AtomicFile, RefusesToReplaceAFileTheUserCannotWrite) {
    test::TempTree tree;
    tree.Text("shared/read-only.txt", "kept");
    ASSERT_EQ(0, ::chmod(tree.Root().c_str(), 0755));
    ASSERT_EQ(0, ::chmod(tree.Path("shared").c_str(), 0777));  // the folder would let it be replaced
    // nobody owns the file, but its mode is 0444, so only the permission bits forbid writing.
    ASSERT_EQ(0, ::chown(tree.Path("shared/read-only.txt").c_str(), test::kNobody, test::kNobody));
    ASSERT_EQ(0, ::chmod(tree.Path("shared/read-only.txt").c_str(), 0444));
    const test::ChildResult child = test::RunAsNobody([&] {
        try {
            AtomicFile file(tree.Path("shared/read-only.txt"));
            return std::string("not refused");
        } catch (const TabuloError& e) {
            return std::string(e.what());
        }
    });
    EXPECT_TRUE(child.ok) << child.output;
    // The file keeps its content and is still the folder's only entry, so nothing was written or
    // left behind.
    EXPECT_EQ("cannot write '" + tree.Path("shared/read-only.txt") + "': Permission denied", child.output);
    EXPECT_EQ("kept", test::ReadFile(tree.Path("shared/read-only.txt")));
    EXPECT_EQ(std::vector<std::string>{"read-only.txt"}, test::NamesIn(tree.Path("shared")));
}

}  // namespace
}  // namespace tabulo
