/*
 * Runs WriteDataList over a real temporary folder tree and checks the CSV, JSON, NDJSON and HTML
 * report text it writes into a StringSink. The fixture wires a fake into each service it passes:
 * archive members and comments are looked up by bare file name, volumes report 4096-byte clusters,
 * and the time zone, the created stamp and the current year are pinned, so every date in the
 * output is fixed. Tests call MakeTree or add their own files, adjust settings, then call Write,
 * which also stores the RunResult of that call. One test reads a catalog file through
 * WriteCatalogData instead of walking a folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "engine/NumberFormat.h"
#include "export/DataListing.h"
#include "support/Fakes.h"
#include "support/TempTree.h"

namespace tabulo {
namespace {

using Lines = std::vector<std::string>;

// Members for archives by file name.
class FakeArchives : public ArchiveLister {
  public:
    // Keyed by the file name alone, with no folder part.
    std::map<std::string, std::vector<ArchiveMember>> members;
    // No entry means the file is not an archive, so std::nullopt is returned rather than an empty
    // list; for a path with no '/', npos + 1 wraps to 0 and the whole path is the key.
    std::optional<std::vector<ArchiveMember>> ListMembers(const std::string& path, const StopRequest&) override {
        const auto it = members.find(path.substr(path.find_last_of('/') + 1));
        if (it == members.end()) return std::nullopt;
        return it->second;
    }
};

// Comments and tags by file name, padded as the ID3 reader pads its fields.
class FakeComments : public AutoCommentsSource {
  public:
    // Keyed by bare file name, like the archive fake.
    std::map<std::string, std::string> comments;
    void CheckDesctriptIonFile(const std::string&) override {}
    // Any name ending in ".mp3" also gets an ID3 title padded to 30 characters and an IPTC date,
    // so tests can check that data output drops the padding and writes an ISO date; other files
    // only get their mapped comment, or an empty one.
    std::string AutoComments(const std::string& path, const ListSettings&, MetadataRecords& records) override {
        const std::string name = path.substr(path.find_last_of('/') + 1);
        if (name.size() > 4 && name.substr(name.size() - 4) == ".mp3") {
            records.id3.Title = FitToWidth("Song", 30);
            records.iptc.DateCreated = {2003, 6, 30};
        }
        const auto it = comments.find(name);
        return it == comments.end() ? std::string() : it->second;
    }
};

// Splits at '\n' only, so a CR before it stays in the line; a final newline adds no empty line,
// and text after the last newline is kept as a line.
Lines SplitLines(const std::string& text) {
    Lines lines;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
        lines.push_back(text.substr(from, at - from));
    if (from < text.size()) lines.push_back(text.substr(from));
    return lines;
}

class DataListingTest : public ::testing::Test {
  protected:
    // Every test lists folders and recurses into them, and the pinned time zone makes local times
    // print with +00:00.
    void SetUp() override {
        test::PinTimeZone();
        settings.IncludeFolders = true;
        settings.RecurseAll = true;
    }

    // Each call writes a fresh list of the same tree and state, with the created stamp fixed at
    // 2026-01-02 03:04:05 UTC; options is taken by value, so the format and time set here never
    // reach the caller's copy.
    std::string Write(DataFormat format, DataOptions options = {}) {
        state.StartDir = tree.Root();
        options.format = format;
        options.now = test::UtcTime(2026, 1, 2, 3, 4, 5);
        ListingServices services;
        services.locale = &locale;
        services.volumes = &volumes;
        services.shortNames = &shortNames;
        services.observer = &observer;
        services.archives = &archives;
        services.autoComments = &comments;
        services.currentYear = 2026;
        StringSink sink;
        // result holds the outcome of the last Write only.
        result = WriteDataList(settings, state, sink, options, services);
        return sink.text;
    }

    // A tree with a read-only file, an archive of two members in a subfolder and an empty folder.
    void MakeTree() {
        // Mode 0444 is what gives a.txt the R in the CSV attributes column and "attributes":1 in
        // JSON.
        tree.File("a.txt", 5, test::UtcTime(2020, 1, 2, 10, 0));
        ::chmod(tree.Path("a.txt").c_str(), 0444);
        tree.File("sub/b.zip", 300, test::UtcTime(2021, 3, 4, 11, 0));
        tree.Folder("empty");
        // The second member has no time, which leaves its CSV modified field empty and drops mtime
        // from its JSON member.
        archives.members["b.zip"] = {{"docs/readme.txt", 10, test::UtcTime(2019, 5, 6, 7, 8, 9)}, {"x.bin", 20, {}}};
        settings.ListOptions.ZipContent = true;
    }

    test::TempTree tree;
    ListSettings settings;
    RunState state;
    RunResult result;
    Locale locale;
    test::FakeVolumes volumes;  // 4096-byte clusters
    test::FakeShortNames shortNames;
    test::RecordingObserver observer;
    FakeArchives archives;
    FakeComments comments;
};

// A path column always comes first; then each token gives a column in pattern order, %TIME adding
// none of its own and %DUSG becoming allocated. Files are allocated one 4096-byte cluster each,
// archive members get an empty field, and a member's path runs through its archive as if the
// archive were a folder.
TEST_F(DataListingTest, CsvHasAHeaderAndOneRowPerEntryAndMember) {
    MakeTree();
    settings.ActivePattern = "%NAME %SIZE %DATE %TIME %ATTR %PATH %DUSG";
    const Lines expected = {
        "path,name,size,modified,attributes,folder,allocated",
        "a.txt,a.txt,5,2020-01-02T10:00:00+00:00,R,.,4096",
        "sub/b.zip,b.zip,300,2021-03-04T11:00:00+00:00,,sub,4096",
        "sub/b.zip/docs/readme.txt,readme.txt,10,2019-05-06T07:08:09+00:00,,sub/b.zip,",
        "sub/b.zip/x.bin,x.bin,20,,,sub/b.zip,",
    };
    EXPECT_EQ(expected, SplitLines(Write(DataFormat::Csv)));
    EXPECT_TRUE(result.started);
    EXPECT_EQ("", result.error);
}

TEST_F(DataListingTest, CsvOptions) {
    // The name holds both a comma and a semicolon, so every field holding it is quoted whichever
    // separator is in use.
    tree.File("x;y,z.txt", 7, test::UtcTime(2020, 1, 2, 10, 0));
    settings.ActivePattern = "%NAME %DATE";
    struct Row {
        const char* name;
        DataOptions options;
        std::string text;
    };
    // Each options value changes one setting from the defaults of comma, LF, no byte order mark
    // and local time.
    DataOptions semicolon, crlf, bom, utc;
    semicolon.separator = ";";
    crlf.crlf = true;
    bom.bom = true;
    utc.utc = true;
    const Row rows[] = {
        {"comma", {}, "path,name,modified\n\"x;y,z.txt\",\"x;y,z.txt\",2020-01-02T10:00:00+00:00\n"},
        {"semicolon", semicolon, "path;name;modified\n\"x;y,z.txt\";\"x;y,z.txt\";2020-01-02T10:00:00+00:00\n"},
        {"CR LF", crlf, "path,name,modified\r\n\"x;y,z.txt\",\"x;y,z.txt\",2020-01-02T10:00:00+00:00\r\n"},
        {"byte order mark", bom,
         "\xEF\xBB\xBFpath,name,modified\n\"x;y,z.txt\",\"x;y,z.txt\",2020-01-02T10:00:00+00:00\n"},
        {"UTC", utc, "path,name,modified\n\"x;y,z.txt\",\"x;y,z.txt\",2020-01-02T10:00:00Z\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.text, Write(DataFormat::Csv, row.options));
    }
}

// One JSON object per line: a list record, then for each folder a folder record followed by its
// entry records, the empty folder included, then one end record; the 7 lines here are list, three
// folders, two entries and end.
TEST_F(DataListingTest, NdjsonStreamsTheListFoldersEntriesAndEnd) {
    MakeTree();
    const Lines lines = SplitLines(Write(DataFormat::Ndjson));
    ASSERT_EQ(7u, lines.size());
    // Only the start of the list record is fixed, since the title goes on with the temporary
    // root's path.
    EXPECT_EQ(0u,
              lines[0].find(
                  R"({"tabulo_json":1,"record":"list","created":"2026-01-02T03:04:05+00:00","title":"Directory of )"));
    // A folder record counts only that folder's own files: "." has a.txt's 5 bytes, sub the 300 of
    // b.zip.
    EXPECT_EQ(R"({"record":"folder","path":".","files":1,"size":5})", lines[1]);
    // 1577959200 is 2020-01-02 10:00:00 UTC in seconds since the epoch; ctime depends on when the
    // file was made, so the check stops at its key.
    EXPECT_EQ(
        0u,
        lines[2].find(
            R"({"record":"entry","name":"a.txt","path":"a.txt","type":"file","size":5,"allocated":4096,"mtime":"2020-01-02T10:00:00+00:00","mtime_epoch":1577959200,"ctime":)"))
        << lines[2];
    EXPECT_NE(std::string::npos, lines[2].find(R"("attributes":1})"));
    EXPECT_EQ(R"({"record":"folder","path":"empty","files":0,"size":0})", lines[3]);
    EXPECT_EQ(R"({"record":"folder","path":"sub","files":1,"size":300})", lines[4]);
    // Members sit inside their archive's entry record as a members array, not as records of their
    // own; 1557126489 is 2019-05-06 07:08:09 UTC, and x.bin, with no time, has neither mtime nor
    // mtime_epoch.
    EXPECT_NE(
        std::string::npos,
        lines[5].find(
            R"("members":[{"name":"readme.txt","path":"docs/readme.txt","type":"member","size":10,"mtime":"2019-05-06T07:08:09+00:00","mtime_epoch":1557126489},{"name":"x.bin","path":"x.bin","type":"member","size":20}]})"))
        << lines[5];
    // Totals count three folders, two files of 5 + 300 = 305 bytes, and the two archive members
    // apart from the files.
    EXPECT_EQ(
        R"({"record":"end","totals":{"folders":3,"files":2,"size":305,"archive_members":2},"outcome":{"status":"complete","unreadable_folders":[]}})",
        lines[6]);
}

// The observer aborts after the given number of files (-1 means never) and failCluster makes the
// volume fake fail, so each row ends complete, interrupted or failed. JSON and NDJSON must still
// end with the outcome object and a newline, and the report must close its data script right after
// it and end with </html>.
TEST_F(DataListingTest, EveryFormatEndsWithTheOutcomeHoweverTheRunEnds) {
    MakeTree();
    struct Row {
        const char* name;
        int abortAfterFiles;
        bool failCluster;
        std::string outcome;
    };
    const Row rows[] = {
        {"complete", -1, false, R"("outcome":{"status":"complete","unreadable_folders":[]}})"},
        {"interrupted", 1, false, R"("outcome":{"status":"interrupted","unreadable_folders":[]}})"},
        {"failed", -1, true,
         "\"outcome\":{\"status\":\"failed\",\"error\":\"System Error.  Code: 5.\\r\\nAccess denied\","
         "\"unreadable_folders\":[]}}"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        observer.abortAfterFiles = row.abortAfterFiles;
        volumes.failCluster = row.failCluster;
        for (const DataFormat format : {DataFormat::Json, DataFormat::Ndjson, DataFormat::Report}) {
            const std::string text = Write(format);
            const std::string end = format == DataFormat::Report ? "</script>" : "\n";
            const std::size_t at = text.find(row.outcome + end);
            // On failure only the last 300 characters of the output are printed, which is where
            // the outcome should be.
            EXPECT_NE(std::string::npos, at) << text.substr(text.size() > 300 ? text.size() - 300 : 0);
            if (format == DataFormat::Report) {
                EXPECT_EQ("</html>\n", text.substr(text.size() - 8));
            }
        }
        // An interrupted run keeps what it found: the first file, not the archive after it.
        const std::string csv = Write(DataFormat::Csv);
        // Only the complete run reaches b.zip: an abort after one file stops before it, and the
        // failed run writes no row naming it either.
        EXPECT_EQ(row.abortAfterFiles < 0 && !row.failCluster, csv.find("b.zip") != std::string::npos);
    }
}

// Each row's file gets a comment that tries to close a script element, and the same listing is
// written as CSV, JSON and report; name and comment must come out whole in each, escaped as that
// format needs.
TEST_F(DataListingTest, HostileNamesStayInsideTheirValues) {
    struct Row {
        const char* name;
        std::string file;
        std::string csv;     // the CSV row
        std::string json;    // the name in JSON
        std::string report;  // the name inside the report's <script>
    };
    const Row rows[] = {
        {"quotes", "say \"hi\".txt", "\"say \"\"hi\"\".txt\"", R"("say \"hi\".txt")", R"("say \"hi\".txt")"},
        {"separators", "a,b;c.txt", "\"a,b;c.txt\"", R"("a,b;c.txt")", R"("a,b;c.txt")"},
        {"a line break", "two\nlines.txt", "two?lines.txt", R"("two\nlines.txt")", R"("two\nlines.txt")"},
        {"markup and entities", "<b>&amp;<!--.txt", "<b>&amp;<!--.txt", R"("<b>&amp;<!--.txt")",
         R"("\u003cb\u003e\u0026amp;\u003c!--.txt")"},
        {"a byte that is not UTF-8", "bad\xFF.txt", "bad\xEF\xBF\xBD.txt", "\"bad\xEF\xBF\xBD.txt\"",
         "\"bad\xEF\xBF\xBD.txt\""},
    };
    settings.ActivePattern = "%NAME %COMM";
    settings.UseAutoComments = true;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new tree per row, so only this row's file is listed.
        test::TempTree fresh;
        fresh.File(row.file, 1);
        comments.comments[row.file] = "</script><script>alert(1)</script>";
        state.StartDir = fresh.Root();
        ListingServices services;
        services.locale = &locale;
        services.volumes = &volumes;
        services.autoComments = &comments;
        StringSink csv, json, report;
        WriteDataList(settings, state, csv, {DataFormat::Csv}, services);
        WriteDataList(settings, state, json, {DataFormat::Json}, services);
        WriteDataList(settings, state, report, {DataFormat::Report}, services);

        // The comment has no separator, quote or line break, so CSV writes it unquoted, script
        // tags and all.
        EXPECT_EQ(Lines({"path,name,comment", row.csv + "," + row.csv + ",</script><script>alert(1)</script>"}),
                  SplitLines(csv.text));
        EXPECT_NE(std::string::npos, json.text.find("\"name\":" + row.json));
        EXPECT_NE(std::string::npos, json.text.find(R"("comment":"</script><script>alert(1)</script>")"));
        // The data element holds no "<" at all: nothing in it can end it or open a comment.
        const std::string open = "<script type=\"application/json\" id=\"tabulo-data\">";
        // The data ends at the next "</script>", so any unescaped one inside it would end the
        // element early.
        const std::size_t from = report.text.find(open) + open.size();
        const std::size_t to = report.text.find("</script>", from);
        ASSERT_NE(std::string::npos, to);
        const std::string embedded = report.text.substr(from, to - from);
        EXPECT_EQ(std::string::npos, embedded.find('<'));
        // In the report each entry is an array that starts with 0 and then the name.
        EXPECT_NE(std::string::npos, embedded.find("[0," + row.report + ","));
        EXPECT_NE(std::string::npos,
                  embedded.find(R"("\u003c/script\u003e\u003cscript\u003ealert(1)\u003c/script\u003e")"));
    }
}

// The fake pads the MP3 title to 30 characters and sets the IPTC date as three numbers; data
// output must trim the title to "Song" and write the date as 2003-06-30. %MP3_ART has no value
// here, so CSV gets an empty field while the JSON metadata object leaves the key out.
TEST_F(DataListingTest, MetadataValuesAreTypedAndUnpadded) {
    tree.File("song.mp3", 3, test::UtcTime(2020, 1, 2, 10, 0));
    comments.comments["song.mp3"] = "Song (Artist - Album)";
    settings.UseAutoComments = true;
    settings.ActivePattern = "%NAME %MP3_TIT %IPTC_DAT %COMM %MP3_ART";
    EXPECT_EQ((Lines{"path,name,mp3_title,iptc_date,comment,mp3_artist",
                     "song.mp3,song.mp3,Song,2003-06-30,Song (Artist - Album),"}),
              SplitLines(Write(DataFormat::Csv)));
    EXPECT_NE(
        std::string::npos,
        Write(DataFormat::Json)
            .find(R"j("metadata":{"comment":"Song (Artist - Album)","mp3_title":"Song","iptc_date":"2003-06-30"}})j"));
}

// With FoldersOnly, NDJSON writes only the list, folder and end records, 5 lines; file and size
// totals are still counted, but no archive members, so archive_members is 0. In CSV each folder
// becomes a row named by its path, with its byte total as size and an empty modified field.
TEST_F(DataListingTest, FoldersOnlyWritesFoldersWithoutEntries) {
    MakeTree();
    settings.ListOptions.FoldersOnly = true;
    const Lines lines = SplitLines(Write(DataFormat::Ndjson));
    ASSERT_EQ(5u, lines.size());
    EXPECT_EQ(R"({"record":"folder","path":".","files":1,"size":5})", lines[1]);
    EXPECT_EQ(R"({"record":"folder","path":"empty","files":0,"size":0})", lines[2]);
    EXPECT_EQ(R"({"record":"folder","path":"sub","files":1,"size":300})", lines[3]);
    EXPECT_EQ(0u, lines[4].find(R"({"record":"end","totals":{"folders":3,"files":2,"size":305,"archive_members":0})"));
    settings.ActivePattern = "%NAME %SIZE %DATE";
    EXPECT_EQ((Lines{"path,name,size,modified", ".,.,5,", "empty,empty,0,", "sub,sub,300,"}),
              SplitLines(Write(DataFormat::Csv)));
}

// The catalog holds a Startdir line, entries with size and date and a comment after '>', and a
// bare name without a date; the CSV keeps each catalog path with its backslashes and the date text
// as written, not as an ISO time.
TEST_F(DataListingTest, CatalogEntriesKeepTheirCatalogPathAndDate) {
    tree.Text("disk.idx",
              "<Startdir C:\\Docs\r\nC:\\Docs\\a.txt/5/01.02.2006 10:00>first\r\nC:\\Docs\\Sub\\b.txt/7/02.02.2006>\r\n"
              "loose.txt/9\r\n");
    settings.ActivePattern = "%NAME %SIZE %DATE %COMM";
    StringSink csv;
    ListingServices services;
    services.locale = &locale;
    // WriteCatalogData reads the catalog file at the given path rather than walking
    // state.StartDir, and reports an error as text, expected empty here.
    const ImportResult imported =
        WriteCatalogData(settings, state, csv, {DataFormat::Csv}, services, tree.Path("disk.idx"));
    EXPECT_EQ("", imported.error);
    EXPECT_EQ((Lines{"path,name,size,modified,comment", "C:\\Docs\\a.txt,a.txt,5,01.02.2006 10:00,first",
                     "C:\\Docs\\Sub\\b.txt,b.txt,7,02.02.2006,", "loose.txt,loose.txt,9,,"}),
              SplitLines(csv.text));
}

}  // namespace
}  // namespace tabulo
