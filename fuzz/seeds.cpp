// Writes well-formed inputs for each entry point into FOLDER/<reader>/, so fuzzing starts from
// real structures instead of random bytes.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "Fixtures.h"

namespace {

// The file is opened in binary mode, so the "\r\n", lone "\r" and bytes above 0x7F in the seeds
// reach the disk as written. create_directories does nothing when the folder is already there.
void Write(const std::filesystem::path& folder, const std::string& reader, const std::string& name,
           const std::string& bytes) {
    std::filesystem::create_directories(folder / reader);
    std::ofstream(folder / reader / name, std::ios::binary) << bytes;
}

}  // namespace

int main(int argc, char** argv) {
    // Exactly one argument, the output folder; any other count prints the usage and exits with 2.
    if (argc != 2) {
        std::cerr << "usage: fuzz_seeds FOLDER\n";
        return 2;
    }
    namespace t = tabulo::test;
    const std::filesystem::path out(argv[1]);
    // One dataset payload is put into the JPEG and both TIFF containers, so the three IPTC seeds
    // differ only in how the data is wrapped.
    const std::string datasets = t::Dataset(120, "Caption\rline") + t::Dataset(25, "kw") + t::Dataset(55, "20031224") +
                                 t::Dataset(10, "5") + t::Dataset(90, "City");
    Write(out, "iptc", "jpeg", t::JpegWithIptc(datasets));
    Write(out, "iptc", "tiff-le", t::TiffWithIptc(datasets, false, 2));
    Write(out, "iptc", "tiff-be", t::TiffWithIptc(datasets, true, 1));
    t::VersionStrings v;
    v.strings = {{"CompanyName", "Example"}, {"FileDescription", "Tool"}, {"ProductVersion", "1.0"}};
    // The same version block is put into both PE seeds; only the final flag differs between the
    // pe32 and pe64 files.
    Write(out, "version_info", "pe32", t::PeWithVersion(t::VersionInfoBlock(v), false));
    Write(out, "version_info", "pe64", t::PeWithVersion(t::VersionInfoBlock(v), true));
    Write(out, "shell_link", "local", t::ShellLink({"C:\\Dir\\file.txt", "sub", "", "..\\file.txt"}));
    Write(out, "shell_link", "share", t::ShellLink({"", "docs\\a.txt", "\\\\server\\share", "", false}));
    // The tag follows 64 filler bytes, so it is at the end of the file, not at its start.
    Write(out, "id3v1", "tag", std::string(64, '\xFB') + t::Id3v1Tag("Title", "Artist", "Album", "1999", "c", 3, 17));
    // The lines mix "\r\n", "\n" and lone "\r" endings, a quoted long name, a name with no
    // description and an unclosed quote.
    Write(out, "descript_ion", "lines", "a.txt First\r\n\"Long Name.doc\" Second\nb.txt\r\"open\n");
    Write(out, "ini", "url", "[DEFAULT]\r\nBASEURL=x\r\n[InternetShortcut]\r\nURL=\"http://example.org/\"\r\n");
    Write(out, "html_title", "page", "<html>\r\n<head><TITLE> A page </title></head>\n<title>ab</title>\r");
    const std::vector<std::pair<std::string, std::string>> members = {
        {"top.txt", "hello"}, {"docs/", ""}, {"docs/note.md", "note"}, {"file_id.diz", "A tool\r\n"}};
    // Each archive kind holds the same four members, among them a folder entry with no content.
    for (const char* kind : {"zip", "tar", "tar.gz", "7z"})
        Write(out, "archive_members", kind, t::MakeArchive(kind, members));
    Write(out, "archive_members", "bz2-streams", t::ZeroBomb(3));
    // A registry export with its header line, one key under a full path and one relative key, and
    // string and dword values.
    Write(out, "settings_file", "export",
          "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Quenbright\\Tabulo Pro]\r\n"
          "\"AdvancedString\"=\"%NAME %SIZE\"\r\n\"MaxLength\"=dword:0000001e\r\n\r\n"
          "[Software\\Quenbright\\Tabulo Pro\\Settings\\Music\\Options]\r\n\"KB\"=dword:00000001\r\n");
    // Catalog lines with "/"-separated fields: a start header, a line without a time, one whose
    // date field is "x", a second header, and a name with a byte above 0x7F.
    Write(out, "catalog", "vaultix",
          "<Startdir C:\\Docs\r\nC:\\Docs\\a.txt/120/01.02.2006 10:00>>first file\r\n"
          "C:\\Docs\\b.doc/3000/02.02.2006\r\nC:\\Docs\\Sub\\c.jpg/99/x\r\n<later header\r\n"
          "C:\\Other\\d caf\xE9.txt/7/d>desc\r\n");
    return 0;
}
