#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tabulo {

// The lines of a catalog file, read one after another, so the file is never held whole. A line
// ends at a carriage return, a line feed, or both in that order; a final line end does not start
// another line. Lines that are not valid UTF-8 were written in a Windows code page and are read
// as Windows-1252; a UTF-8 byte order mark at the start of the file is dropped. Only a regular
// file is read: a FIFO would block and a device might never end.
class CatalogFile {
  public:
    // A line longer than this is no catalog line; it is refused rather than held.
    static constexpr std::size_t kMaxLineBytes = 64 * 1024;

    // Opens the file; throws TabuloError naming the file and the reason when it cannot.
    explicit CatalogFile(const std::string& path);
    // Lines of text that is already in memory.
    static CatalogFile FromText(std::string text);
    ~CatalogFile();
    CatalogFile(CatalogFile&& other) noexcept;
    CatalogFile& operator=(CatalogFile&&) = delete;
    CatalogFile(const CatalogFile&) = delete;
    CatalogFile& operator=(const CatalogFile&) = delete;

    // The next line (valid until the next call); false after the last. Throws TabuloError for a
    // line longer than kMaxLineBytes or a failed read, naming the line's number.
    bool NextLine(std::string_view& line);
    // The number of the line NextLine gave last, counted from 1.
    std::size_t LineNumber() const { return lineNumber_; }

  private:
    CatalogFile() = default;
    // Reads more of the file behind what is left of the buffer; false at its end.
    bool Fill();
    bool Give(std::string_view raw, std::string_view& line);

    std::string path_;
    int fd_ = -1;
    std::string buffer_;
    std::size_t position_ = 0;  // where the next line starts in buffer_
    bool atEnd_ = false;        // nothing more to read into buffer_
    bool started_ = false;      // the byte order mark has been looked for
    std::size_t lineNumber_ = 0;
    std::string converted_;  // the last line, read as Windows-1252
};

}  // namespace tabulo
