#pragma once

#include <functional>
#include <string>

#include "document/PlainTextStream.h"

namespace tabulo {

// A file written under a temporary name beside its final name and renamed over it only when it
// is complete, so a failed or interrupted write never leaves half a file in place of a good one.
// A file that is replaced keeps its permissions (and its owner, where that may be given); a
// symbolic link is written through, so the link stays and its target is replaced. A device, FIFO
// or other special file is never replaced: it is written in place, as a shell redirection does.
// A regular file the user may not write is refused, as cp refuses it.
class AtomicFile {
  public:
    // Creates the temporary file (or opens the special file); throws TabuloError naming the file
    // and the reason.
    explicit AtomicFile(std::string path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    int Fd() const { return fd_; }
    const std::string& Path() const { return path_; }
    // True when the content goes straight into a special file, with no temporary file.
    bool InPlace() const { return inPlace_; }
    // Makes the content durable and puts it in place; throws TabuloError on failure.
    void Commit();
    // For content that is not complete: leaves the file as it was and keeps what was written
    // beside it as "<file>.partial". Returns that name; empty when nothing could be kept (or the
    // content went into a special file in place).
    std::string KeepPartial();
    // The message of a failure to write this file.
    std::string Failure(int error) const;

    // Removes the temporary files of every AtomicFile that is still being written. Safe in a
    // signal handler, for a program that is about to end at once.
    static void RemoveTemporaries() noexcept;

  private:
    void CloseFd();

    std::string path_;    // as the caller named it
    std::string target_;  // where the content goes (symbolic links resolved)
    std::string temp_;
    int fd_ = -1;
    int slot_ = -1;  // the entry of temp_ among the temporaries a signal handler may remove
    bool inPlace_ = false;
    bool done_ = false;  // the temporary file was renamed or removed
};

// Writes a file through `write` and an AtomicFile; throws TabuloError when any step fails.
void WriteFileAtomically(const std::string& path, const std::function<void(ByteSink&)>& write);

}  // namespace tabulo
