/*
 * Tests a settings store that keeps registry-style keys and values in one text file in the
 * registry editor's export format. The tests check the exact text written, how each read converts
 * between text, integer and boolean values, that names match without regard to case, and that any
 * content reads back unchanged. Each test either writes through OpenKey handles, whose writes the
 * tests expect in the file once the handle is closed or destroyed, or puts raw text in the file
 * first. Further tests cover damaged files, permissions, links, leftover temporaries, the default
 * path, random parse round trips, and forked writers that run at once or are killed.
 */
#include "settings/SettingsStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "support/ChildProcess.h"
#include "support/TempTree.h"

namespace tabulo {
namespace {

using test::TempTree;

// Returns the file's inode number, or 0 when stat fails. A file replaced by another shows a
// different inode, so comparing before and after tells whether a write replaced the file.
ino_t Inode(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Members initialise in declaration order, so the tree exists before path is taken from it, and
// path is set before store is built on it.
class SettingsStoreTest : public ::testing::Test {
  protected:
    TempTree tree;
    std::string path = tree.Path("settings.reg");
    SettingsStore store{path};
};

TEST_F(SettingsStoreTest, WritesRegistryExportTextAndReadsItBack) {
    {
        // The true argument lets a missing key be created. The handle is destroyed at the closing
        // brace, and the exact text check below relies on its values being in the file by then.
        auto key = store.OpenKey("Software\\Quenbright\\Tabulo Pro", true);
        ASSERT_NE(nullptr, key);
        key->WriteText("FontName", "Courier New");
        key->WriteInteger("FontSize", 1);
        // -1 is stored as its 32-bit two's complement, dword:ffffffff, and the check further down
        // reads it back as -1.
        key->WriteInteger("FontColor", -1);
        key->WriteBool("Maximized", true);
        key->WriteText("CurrentFolder", "C:\\Data \"old\"");
    }
    {
        auto key = store.OpenKey("Software\\Quenbright\\Tabulo Pro\\Options", true);
        key->WriteBool("KB", false);
    }
    // The header and a blank line come first, then each key as a bracketed line followed by its
    // values in write order and a blank line.
    EXPECT_EQ(
        "Windows Registry Editor Version 5.00\n"
        "\n"
        "[Software\\Quenbright\\Tabulo Pro]\n"
        "\"FontName\"=\"Courier New\"\n"
        "\"FontSize\"=dword:00000001\n"
        "\"FontColor\"=dword:ffffffff\n"
        "\"Maximized\"=dword:00000001\n"
        "\"CurrentFolder\"=\"C:\\\\Data \\\"old\\\"\"\n"
        "\n"
        "[Software\\Quenbright\\Tabulo Pro\\Options]\n"
        "\"KB\"=dword:00000000\n"
        "\n",
        test::ReadFile(path));

    // A fresh store knows only what the file holds, so these reads prove the file alone carries
    // the values.
    SettingsStore again(path);
    auto key = again.OpenKey("Software\\Quenbright\\Tabulo Pro", false);
    ASSERT_NE(nullptr, key);
    EXPECT_EQ("C:\\Data \"old\"", key->ReadText("CurrentFolder"));
    EXPECT_EQ(-1, key->ReadInteger("FontColor"));
    // A dword of -1 reads as true, so any non-zero integer counts as true.
    EXPECT_EQ(true, key->ReadBool("FontColor"));
    EXPECT_EQ(false, again.OpenKey("Software\\Quenbright\\Tabulo Pro\\Options", false)->ReadBool("KB"));
}

TEST_F(SettingsStoreTest, ReadsFollowTheKindRules) {
    // The file has no header line, and the store is still expected to read it.
    tree.Text("settings.reg",
              "[A]\n"
              "\"Text\"=\"x\"\n"
              "\"Number\"=dword:0000002a\n"
              "\"Binary\"=hex:01,02\n");
    auto key = store.OpenKey("A", false);
    ASSERT_NE(nullptr, key);
    struct Row {
        const char* name;
        std::optional<std::string> text;
        std::optional<std::int32_t> integer;
    };
    // Each row gives the expected ReadText and ReadInteger results, with nullopt meaning the read
    // fails. A text reads only as text, a dword only as an integer, and binary data as neither.
    const Row rows[] = {
        {"Text", "x", std::nullopt},
        {"Number", std::nullopt, 42},
        {"Binary", std::nullopt, std::nullopt},
        {"Absent", "", std::nullopt},  // an absent text reads as empty; an absent number fails
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.text, key->ReadText(row.name));
        EXPECT_EQ(row.integer, key->ReadInteger(row.name));
    }
}

TEST_F(SettingsStoreTest, NamesMatchWithoutRegardToCaseAndKeepTheirStoredSpelling) {
    {
        auto key = store.OpenKey("Software\\Quenbright\\Tabulo Pro\\Settings\\Music", true);
        key->WriteText("FontName", "Arial");
        key->WriteInteger("Levels", 3);
    }
    {
        auto key = store.OpenKey("SOFTWARE\\quenbright\\TABULO PRO\\settings\\MUSIC", false);
        ASSERT_NE(nullptr, key);
        EXPECT_EQ("Arial", key->ReadText("fontname"));
        // "FONTNAME" matches the stored "FontName", so it overwrites that value and the stored
        // spelling stays, as ValueNames shows below.
        key->WriteText("FONTNAME", "Tahoma");
    }
    auto settings = store.OpenKey("Software\\Quenbright\\Tabulo Pro\\Settings", false);
    EXPECT_EQ(std::vector<std::string>{"Music"}, settings->SubkeyNames());
    auto music = store.OpenKey("Software\\Quenbright\\Tabulo Pro\\Settings\\Music", false);
    EXPECT_EQ((std::vector<std::string>{"FontName", "Levels"}), music->ValueNames());
    EXPECT_EQ("Tahoma", music->ReadText("FontName"));
}

TEST_F(SettingsStoreTest, SubkeysListAlphabeticallyIgnoringCaseAndValuesInStoreOrder) {
    // "Gamma\\inner" makes Root\Gamma exist only as the parent of inner.
    for (const char* name : {"zeta", "Alpha", "beta", "Gamma\\inner"}) {
        store.OpenKey(std::string("Root\\") + name, true)->WriteInteger("v", 1);
    }
    {
        auto key = store.OpenKey("Root\\Alpha", true);
        key->WriteText("b", "1");
        key->WriteText("a", "2");
        // "V" matches the existing "v" without regard to case, so it replaces that value and keeps
        // its first place.
        key->WriteText("V", "3");  // overwrites "v" in its place
    }
    // Byte order would give Alpha, Gamma, beta, zeta, because 'G' sorts before 'b'. Ignoring case
    // gives the order expected here.
    EXPECT_EQ((std::vector<std::string>{"Alpha", "beta", "Gamma", "zeta"}),
              store.OpenKey("Root", false)->SubkeyNames());
    EXPECT_EQ((std::vector<std::string>{"v", "b", "a"}), store.OpenKey("Root\\Alpha", false)->ValueNames());
    EXPECT_NE(nullptr, store.OpenKey("Root\\Gamma", false));  // a parent named only by its subkey exists
}

TEST_F(SettingsStoreTest, TextsOfAnyContentReadBackUnchanged) {
    // The texts cover escapes, line breaks, stray and cut UTF-8 bytes, a four-byte UTF-8 sequence,
    // brackets that could look like key lines, and the empty text.
    const std::string texts[] = {
        "back\\slash and \"quotes\"",      "two\nlines\r\nand a\ttab", "stray byte \xff and \xc3 cut",
        "non-BMP \xf0\x9f\x93\x81 folder", "ends with ] and [ starts", "",
    };
    {
        auto key = store.OpenKey("T", true);
        for (std::size_t i = 0; i < std::size(texts); ++i)
            key->WriteText("v" + std::to_string(i), texts[i]);
    }
    // damaged starts true, so the check proves that Read cleared it.
    bool damaged = true;
    store.Read(&damaged);
    EXPECT_FALSE(damaged);
    SettingsStore again(path);
    auto key = again.OpenKey("T", false);
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(texts[i], key->ReadText("v" + std::to_string(i)));
    }
}

TEST_F(SettingsStoreTest, ReadsAWindowsExportInUtf16AndKeepsValuesItDoesNotUse) {
    // As exported by the registry editor: UTF-16LE with a byte-order mark, CR LF, keys under
    // HKEY_CURRENT_USER, long binary data continued over lines.
    const std::string text =
        "Windows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_CURRENT_USER\\Software\\Quenbright\\Tabulo Pro]\r\n"
        "\"FontName\"=\"Lucida Console\"\r\n"
        "\"Levels\"=dword:00000005\r\n"
        "\"Notes\"=hex(1):48,00,e9,00,00,00\r\n"
        "\"Count\"=hex(4):07,00,00,00\r\n"
        "\"Blob\"=hex:01,02,03,\\\r\n"
        "  04,05\r\n"
        "@=\"default\"\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\Quenbright\\Vaultix]\r\n"
        "\"Vaultix_Exe\"=\"C:\\\\Program Files\\\\Vaultix\\\\vaultix.exe\"\r\n";
    // "\xff\xfe" is the UTF-16LE byte-order mark. Adding a zero byte after each char is right only
    // because the text is all ASCII.
    std::string utf16 = "\xff\xfe";
    for (char c : text) {
        utf16.push_back(c);
        utf16.push_back('\0');
    }
    tree.Text("settings.reg", utf16);

    auto key = store.OpenKey("Software\\Quenbright\\Tabulo Pro", false);
    ASSERT_NE(nullptr, key);
    EXPECT_EQ("Lucida Console", key->ReadText("FontName"));
    EXPECT_EQ(5, key->ReadInteger("Levels"));
    // hex(1) holds text as UTF-16LE bytes with a terminating zero unit. The read gives it back as
    // UTF-8, here "H" and a two-byte é.
    EXPECT_EQ("H\xc3\xa9", key->ReadText("Notes"));
    // hex(4) is a little-endian 32-bit number, so 07,00,00,00 reads as 7.
    EXPECT_EQ(7, key->ReadInteger("Count"));
    // The "@" line is the key's default value, which reads under the empty name.
    EXPECT_EQ("default", key->ReadText(""));
    // The key above was opened without the HKEY_CURRENT_USER prefix, and this one with it, so the
    // two forms reach keys the same way.
    EXPECT_EQ("C:\\Program Files\\Vaultix\\vaultix.exe",
              store.OpenKey("HKEY_CURRENT_USER\\Software\\Quenbright\\Vaultix", false)->ReadText("Vaultix_Exe"));

    key->WriteInteger("Levels", 6);
    ASSERT_TRUE(key->Close());
    bool damaged = true;
    const RegistryTree written = store.Read(&damaged);
    EXPECT_FALSE(damaged);
    const RegistryKey* main = written.Find("Software\\Quenbright\\Tabulo Pro");
    ASSERT_NE(nullptr, main);
    // The binary value split over two lines is kept as raw text joined onto one line, without the
    // continuation.
    EXPECT_EQ("hex:01,02,03,04,05", main->FindValue("Blob")->raw);
    // Values the store does not interpret keep their place in the order, and the default value
    // stays last under its empty name.
    EXPECT_EQ((std::vector<std::string>{"FontName", "Levels", "Notes", "Count", "Blob", ""}), main->ValueNames());
    EXPECT_EQ(6, main->FindValue("Levels")->integer);
}

TEST_F(SettingsStoreTest, DamagedFileIsReadAsFarAsItParsesAndKeptBesideItBeforeItIsReplaced) {
    // Lines B and E, the [Broken\\Key] line (empty path part) and the value under it fail to
    // parse. The expectations below show each loss is confined to those lines.
    const std::string damagedText =
        "Windows Registry Editor Version 5.00\n"
        "[Good]\n"
        "\"A\"=dword:00000001\n"
        "\"B\"=dwo\x01rd:zz\n"
        "\"C\"=\"still here\"\n"
        "[Broken\\\\Key]\n"
        "\"Lost\"=\"under a key line that does not parse\"\n"
        "[Later]\n"
        "\"D\"=\"after the damage\"\n"
        "\"E\"=\"unterminated\n";
    tree.Text("settings.reg", damagedText);

    bool damaged = false;
    const RegistryTree read = store.Read(&damaged);
    EXPECT_TRUE(damaged);
    EXPECT_EQ((std::vector<std::string>{"A", "C"}), read.Find("Good")->ValueNames());
    EXPECT_EQ((std::vector<std::string>{"D"}), read.Find("Later")->ValueNames());

    store.OpenKey("Good", false)->WriteInteger("A", 2);
    // The first write over a damaged file leaves the file's original text in path + ".damaged"
    // before replacing it.
    EXPECT_EQ(damagedText, test::ReadFile(path + ".damaged"));
    const RegistryTree rewritten = store.Read(&damaged);
    EXPECT_FALSE(damaged);
    EXPECT_EQ(2, rewritten.Find("Good")->FindValue("A")->integer);
    EXPECT_EQ("after the damage", rewritten.Find("Later")->FindValue("D")->text);

    // The file is sound now: later writes make no further copies.
    store.OpenKey("Good", false)->WriteInteger("A", 3);
    EXPECT_FALSE(std::filesystem::exists(path + ".damaged.1"));
}

TEST_F(SettingsStoreTest, AFileThatCannotBeReadIsNeverReplaced) {
    // A folder at the file's path cannot be read. The test expects Close to return false,
    // LastError to name the path, and the folder to remain.
    tree.Folder("settings.reg");  // not a file
    auto key = store.OpenKey("A", true);
    ASSERT_NE(nullptr, key);
    key->WriteText("v", "x");
    EXPECT_FALSE(key->Close());
    EXPECT_NE(std::string::npos, store.LastError().find("cannot save settings to '" + path + "'"));
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

// As cp refuses to overwrite a read-only file, so does the store; root may, so nobody tries.
TEST_F(SettingsStoreTest, AFileTheUserMayNotWriteIsNeverReplaced) {
    tree.Text("settings.reg", "[A]\n\"v\"=\"kept\"\n");
    // The folder is opened to everyone, so a new file could be made and renamed beside it. Only
    // the file's own mode stands in the way of the write.
    ASSERT_EQ(0, ::chmod(tree.Root().c_str(), 0777));
    ASSERT_EQ(0, ::chown(path.c_str(), test::kNobody, test::kNobody));
    // Mode 0444 makes the file read-only even to its owner, nobody.
    ASSERT_EQ(0, ::chmod(path.c_str(), 0444));
    // The body runs in a forked child as nobody and returns LastError as text, because assertions
    // in the child would not count.
    const test::ChildResult child = test::RunAsNobody([this] {
        SettingsStore mine(path);
        auto key = mine.OpenKey("A", false);
        if (!key) return std::string("not opened");
        key->WriteText("v", "new");
        key->Close();
        return mine.LastError();
    });
    EXPECT_TRUE(child.ok) << child.output;
    EXPECT_EQ("cannot save settings to '" + path + "': Permission denied", child.output);
    EXPECT_EQ("[A]\n\"v\"=\"kept\"\n", test::ReadFile(path));
}

TEST_F(SettingsStoreTest, PathsThatCannotNameAKeyOpenNothing) {
    // Rejected paths: empty, an empty part between two backslashes, a trailing or leading
    // backslash, and a line break that would split a line of the file.
    for (const char* bad : {"", "A\\\\B", "A\\", "\\A", "A\\line\nbreak"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(nullptr, store.OpenKey(bad, true));
    }
    // Rejected paths write nothing, so the file is never created.
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(SettingsStoreTest, WritesThatChangeNothingLeaveTheFileAlone) {
    store.OpenKey("A", true)->WriteText("v", "x");
    const ino_t before = Inode(path);
    // "V" matches "v" and the text is the same, so nothing changes and the inode must stay the
    // same.
    store.OpenKey("A", true)->WriteText("V", "x");
    EXPECT_EQ(before, Inode(path));
}

TEST_F(SettingsStoreTest, ANewFileIsPrivateAndAnExistingOneKeepsItsPermissions) {
    auto mode = [&] {
        struct stat st {};
        ::stat(path.c_str(), &st);
        // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
        return st.st_mode & 07777;
    };
    store.OpenKey("A", true)->WriteText("v", "x");
    EXPECT_EQ(0600u, mode());
    ::chmod(path.c_str(), 0644);
    store.OpenKey("A", true)->WriteText("v", "y");
    EXPECT_EQ(0644u, mode());
}

// Here writes stay in memory: the key reads its own value back and Close still succeeds, but no
// file appears.
TEST_F(SettingsStoreTest, AStoreThatIsNotWritableDropsWrites) {
    store.SetWritable(false);
    auto key = store.OpenKey("A", true);
    key->WriteText("v", "x");
    EXPECT_EQ("x", key->ReadText("v"));  // the open key sees its own write
    EXPECT_TRUE(key->Close());
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(SettingsStoreTest, EachCloseMergesIntoTheFileAsItIsThen) {
    SettingsStore other(path);
    auto mine = store.OpenKey("Mine", true);
    // other's write reaches the file while mine is open. mine's Close must merge into the file as
    // it is now, not as it was when mine was opened.
    other.OpenKey("Theirs", true)->WriteText("v", "theirs");  // written after `mine` was opened
    mine->WriteText("v", "mine");
    ASSERT_TRUE(mine->Close());
    const RegistryTree file = store.Read();
    EXPECT_EQ("mine", file.Find("Mine")->FindValue("v")->text);
    EXPECT_EQ("theirs", file.Find("Theirs")->FindValue("v")->text);
}

TEST_F(SettingsStoreTest, ALinkedSettingsFileIsUpdatedThroughTheLink) {
    tree.Folder("dotfiles");
    tree.Text("dotfiles/tabulo.reg", "[A]\n\"v\"=\"old\"\n");
    // settings.reg becomes a link to the file in dotfiles. The write must change the target file
    // and leave the link in place.
    tree.Symlink("dotfiles/tabulo.reg", "settings.reg");
    store.OpenKey("A", false)->WriteText("v", "new");
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ("new", SettingsStore(tree.Path("dotfiles/tabulo.reg")).OpenKey("A", false)->ReadText("v"));
}

TEST_F(SettingsStoreTest, TemporaryFilesLeftByAKilledWriterAreRemoved) {
    // Of the two leftovers, the test expects only the one with a six-character letter-and-digit
    // suffix to be removed.
    tree.Text(".settings.reg.tmp-AbC123", "half a file");
    tree.Text(".settings.reg.tmp-keep-me", "not one of ours");
    store.OpenKey("A", true)->WriteText("v", "x");
    EXPECT_FALSE(std::filesystem::exists(tree.Path(".settings.reg.tmp-AbC123")));
    EXPECT_TRUE(std::filesystem::exists(tree.Path(".settings.reg.tmp-keep-me")));
}

TEST_F(SettingsStoreTest, MissingFoldersAreMadeForTheFile) {
    SettingsStore nested(tree.Path("config/tabulo/settings.reg"));
    nested.OpenKey("A", true)->WriteText("v", "x");
    EXPECT_EQ("x", SettingsStore(tree.Path("config/tabulo/settings.reg")).OpenKey("A", false)->ReadText("v"));
}

// Random text made of the characters that matter to the syntax, plus stray bytes.
std::string RandomText(std::mt19937& random, int maxLength) {
    // The pieces are the syntax characters, a stray byte, two- and four-byte UTF-8 sequences, NUL,
    // whitespace, both line-break forms and the kind prefixes.
    const std::string pieces[] = {"[",
                                  "]",
                                  "\\",
                                  "\"",
                                  "=",
                                  "@",
                                  ",",
                                  " ",
                                  ";",
                                  "-",
                                  "a",
                                  "Z",
                                  "\xff",
                                  "\xc3\xa9",
                                  "\xf0\x9f\x93\x81",
                                  std::string(1, '\0'),
                                  "\t",
                                  "\r",
                                  "\n",
                                  "dword:",
                                  "hex:"};
    std::string text;
    // The bound is inclusive, so the count runs from 0 to maxLength and the text may be empty.
    const int count = std::uniform_int_distribution<int>(0, maxLength)(random);
    for (int i = 0; i < count; ++i)
        text += pieces[std::uniform_int_distribution<std::size_t>(0, std::size(pieces) - 1)(random)];
    return text;
}

std::string RandomHex(std::mt19937& random) {
    std::string data;
    const int count = std::uniform_int_distribution<int>(0, 12)(random);
    for (int i = 0; i < count; ++i) {
        char byte[16];
        // The bytes are joined by commas. Before bytes 5 and 10, a comma, backslash, CR LF and two
        // spaces continue the data as an export does. The longest piece takes 6+2 characters plus
        // NUL, which fits in 16.
        std::snprintf(byte, sizeof byte, "%s%02x", i == 0 ? "" : (i % 5 == 0 ? ",\\\r\n  " : ","),
                      std::uniform_int_distribution<int>(0, 255)(random));
        data += byte;
    }
    return data;
}

// A settings file as it may come: sections, values of every kind, and broken lines among them.
std::string RandomFile(std::mt19937& random) {
    // Half the inputs start with the header line.
    std::string file = random() % 2 ? "Windows Registry Editor Version 5.00\r\n" : "";
    const int lines = std::uniform_int_distribution<int>(0, 30)(random);
    for (int i = 0; i < lines; ++i) {
        // Cases 0 to 5 build line shapes the format knows. Cases 6 and 7 fall to default, so about
        // a quarter of the lines are random text.
        switch (random() % 8) {
            case 0:
                file += "[" + std::string(random() % 2 ? "HKEY_CURRENT_USER\\" : "") + "Software\\" +
                        RandomText(random, 4) + "]";
                break;
            case 1:
                file += "\"" + RandomText(random, 5) + "\"=\"" + RandomText(random, 8) + "\"";
                break;
            case 2:
                // Keeping the first 8 characters of a comma-separated list, such as "01,02,03",
                // gives dword data that is mostly not 8 hex digits, so bad dwords get tested too.
                file += "\"" + RandomText(random, 3) + "\"=dword:" + RandomHex(random).substr(0, 8);
                break;
            case 3:
                file += "@=hex(1):" + RandomHex(random);
                break;
            case 4:
                file += "\"v\"=hex(" + std::to_string(random() % 12) + "):" + RandomHex(random);
                break;
            case 5:
                file += "\"v\"=hex:" + RandomHex(random);
                break;
            default:
                file += RandomText(random, 12);
                break;
        }
        file += random() % 2 ? "\n" : "\r\n";
    }
    // One input in four becomes UTF-16LE with a byte-order mark, with each byte turned into one
    // 16-bit unit.
    if (random() % 4 == 0) {
        std::string utf16 = "\xff\xfe";
        for (char c : file)
            utf16 += std::string{c, '\0'};
        return utf16;
    }
    return file;
}

// Found by fuzzing: a key named like a deletion ("-o") or like the root itself was written so that
// it read back as another line.
TEST(RegistryTree, KeysNamedLikeOtherLinesReadBackAsTheSameKeys) {
    for (const std::string path : {"-o", "HKEY_CURRENT_USER", "hkey_current_user\\Sub", "-\\x"}) {
        SCOPED_TRACE(path);
        bool damaged = true;
        // Parse reports damage through its second argument.
        const RegistryTree tree = RegistryTree::Parse("[HKEY_CURRENT_USER\\" + path + "]\n\"v\"=\"x\"\n", damaged);
        ASSERT_FALSE(damaged);
        const std::string written = tree.Serialize();
        bool damagedAgain = true;
        // Parsing the serialized text must find no damage and give the same text again, so the
        // serialized form is a fixed point.
        const RegistryTree again = RegistryTree::Parse(written, damagedAgain);
        EXPECT_FALSE(damagedAgain) << written;
        EXPECT_EQ(written, again.Serialize());
        const RegistryKey* key = again.Find("HKEY_CURRENT_USER\\" + path);
        ASSERT_NE(nullptr, key);
        ASSERT_NE(nullptr, key->FindValue("v"));
        EXPECT_EQ("x", key->FindValue("v")->text);
    }
}

TEST(RegistryTree, AnyInputParsesWithoutHarmAndWhatItWritesReadsBackTheSame) {
    // The fixed seed makes every run produce the same 3000 inputs, and a failure prints the input
    // that caused it.
    std::mt19937 random(7);
    int withValues = 0;
    for (int round = 0; round < 3000; ++round) {
        const std::string input = RandomFile(random);
        bool damaged = false;
        // The first parse may find damage, but what it writes must parse clean.
        const std::string written = RegistryTree::Parse(input, damaged).Serialize();
        bool damagedAgain = true;
        const std::string rewritten = RegistryTree::Parse(written, damagedAgain).Serialize();
        ASSERT_FALSE(damagedAgain) << ::testing::PrintToString(input);
        ASSERT_EQ(written, rewritten) << ::testing::PrintToString(input);
        // "\"=" appears only where a named value line was written, so this counts outputs that
        // still hold values.
        if (written.find("\"=") != std::string::npos) ++withValues;
    }
    EXPECT_GT(withValues, 500);  // the inputs do exercise values, not only broken lines
}

TEST(SettingsStorePath, ComesFromTheEnvironment) {
    struct Row {
        const char* name;
        const char* tabuloSettings;
        const char* xdgConfigHome;
        const char* home;
        std::string expected;
    };
    // Rows: the explicit file wins. Otherwise the absolute XDG folder plus tabulo/settings.reg is
    // used. An empty explicit value or a relative XDG folder falls back to HOME/.config.
    const Row rows[] = {
        {"explicit file", "/tmp/mine.reg", "/xdg", "/home/u", "/tmp/mine.reg"},
        {"XDG config folder", nullptr, "/xdg", "/home/u", "/xdg/tabulo/settings.reg"},
        {"relative XDG folder is ignored", "", "xdg", "/home/u", "/home/u/.config/tabulo/settings.reg"},
        {"home", nullptr, nullptr, "/home/u", "/home/u/.config/tabulo/settings.reg"},
    };
    auto keep = [](const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    // The three variables are saved so they can be restored after the rows, leaving later tests
    // the environment they started with.
    const auto saved = std::array{keep("TABULO_SETTINGS"), keep("XDG_CONFIG_HOME"), keep("HOME")};
    auto set = [](const char* name, const char* value) {
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        set("TABULO_SETTINGS", row.tabuloSettings);
        set("XDG_CONFIG_HOME", row.xdgConfigHome);
        set("HOME", row.home);
        EXPECT_EQ(row.expected, SettingsStore::DefaultPath());
    }
    set("TABULO_SETTINGS", saved[0] ? saved[0]->c_str() : nullptr);
    set("XDG_CONFIG_HOME", saved[1] ? saved[1]->c_str() : nullptr);
    set("HOME", saved[2] ? saved[2]->c_str() : nullptr);
}

// --- several processes ---

constexpr int kGroupSize = 40;

// Writes one group whose every value is `writer`, as one key's writes.
void WriteGroup(SettingsStore& store, int writer) {
    auto key = store.OpenKey("Software\\Quenbright\\Tabulo Pro\\Options", true);
    for (int i = 0; i < kGroupSize; ++i)
        key->WriteInteger("Value" + std::to_string(i), writer);
    // The text is 200 + 50*writer copies of one letter, so writer 2 gives 300 'c's. Each writer's
    // file then has a different size, and a mix of two writes shows.
    key->WriteText("Writer", std::string(200 + writer * 50, static_cast<char>('a' + writer)));
}

// The writer whose group the file holds, or -1 when the group is not one writer's whole group.
int WholeGroupWriter(const RegistryTree& file) {
    // A whole group is exactly 41 values: 40 equal integers in order, then the Writer text that
    // matches the integer.
    const RegistryKey* key = file.Find("Software\\Quenbright\\Tabulo Pro\\Options");
    if (!key || key->values.size() != kGroupSize + 1) return -1;
    const int writer = key->values[0].integer;
    for (int i = 0; i < kGroupSize; ++i) {
        if (key->values[static_cast<std::size_t>(i)].integer != writer) return -1;
    }
    if (key->values.back().text != std::string(200 + writer * 50, static_cast<char>('a' + writer))) return -1;
    return writer;
}

// Writes what the file held before the test: keys that no writer touches and that must survive.
void WritePreviousSettings(SettingsStore& store) {
    for (int k = 0; k < 20; ++k) {
        // 20 keys of 10 texts each, such as "kept 34" for Profile3, Value4.
        auto key = store.OpenKey("Software\\Quenbright\\Tabulo Pro\\Settings\\Profile" + std::to_string(k), true);
        for (int i = 0; i < 10; ++i)
            key->WriteText("Value" + std::to_string(i), "kept " + std::to_string(k * 10 + i));
    }
}

bool PreviousSettingsKept(const RegistryTree& file) {
    for (int k = 0; k < 20; ++k) {
        const RegistryKey* key = file.Find("Software\\Quenbright\\Tabulo Pro\\Settings\\Profile" + std::to_string(k));
        if (!key || key->values.size() != 10) return false;
        for (int i = 0; i < 10; ++i) {
            if (key->values[static_cast<std::size_t>(i)].text != "kept " + std::to_string(k * 10 + i)) return false;
        }
    }
    return true;
}

TEST_F(SettingsStoreTest, TwoProcessesWritingAtOnceNeverTearTheFile) {
    WritePreviousSettings(store);
    WriteGroup(store, 0);
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        // Each child gets its own store on the same file. It leaves through _exit so the test
        // framework's teardown does not run in the child, with status 1 if the store recorded an
        // error.
        writers[w] = ::fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            SettingsStore own(path);
            for (int round = 0; round < 60; ++round) {
                WriteGroup(own, w + 1);
                // Each writer also keeps a key of its own, so lost updates would show.
                own.OpenKey("Software\\Quenbright\\Tabulo Pro\\Writer" + std::to_string(w), true)
                    ->WriteInteger("Rounds", round + 1);
            }
            ::_exit(own.LastError().empty() ? 0 : 1);
        }
    }
    int reads = 0, torn = 0;
    int statuses[2] = {-1, -1};
    // WNOHANG lets the parent keep reading until both children are reaped, so every read overlaps
    // the writing.
    while (statuses[0] == -1 || statuses[1] == -1) {
        for (int w = 0; w < 2; ++w) {
            int status = 0;
            if (statuses[w] == -1 && ::waitpid(writers[w], &status, WNOHANG) == writers[w]) statuses[w] = status;
        }
        bool damaged = false;
        const RegistryTree file = store.Read(&damaged);
        ++reads;
        // A read counts as torn if it is damaged, holds a mixed group, or has lost the earlier
        // settings.
        if (damaged || WholeGroupWriter(file) < 0 || !PreviousSettingsKept(file)) ++torn;
    }
    for (int status : statuses)
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(0, torn) << "of " << reads << " reads";
    bool damaged = true;
    const RegistryTree file = store.Read(&damaged);
    EXPECT_FALSE(damaged);
    // A result above 0 means the last group came from a child rather than from the setup's writer
    // 0.
    EXPECT_GT(WholeGroupWriter(file), 0);
    EXPECT_TRUE(PreviousSettingsKept(file));
    for (int w = 0; w < 2; ++w) {
        // Both counters reaching 60 shows that neither writer's updates were lost to the other's
        // merge.
        EXPECT_EQ(
            60,
            file.Find("Software\\Quenbright\\Tabulo Pro\\Writer" + std::to_string(w))->FindValue("Rounds")->integer);
    }
}

TEST_F(SettingsStoreTest, KillingAWriterAtAnyMomentLosesNothingTheFileHeld) {
    WritePreviousSettings(store);
    WriteGroup(store, 0);
    std::mt19937 random(20240611);
    for (int round = 0; round < 40; ++round) {
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            SettingsStore own(path);
            // w cycles 1, 2, 3, 1 and so on forever, until the parent kills the child.
            for (int w = 1;; w = w % 3 + 1)
                WriteGroup(own, w);
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 20000)(random));
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);
        // After each kill, the file must parse clean, hold one writer's whole group (possibly an
        // earlier one) and keep the earlier settings.
        bool damaged = false;
        const RegistryTree file = store.Read(&damaged);
        ASSERT_FALSE(damaged) << "round " << round;
        ASSERT_GE(WholeGroupWriter(file), 0) << "round " << round;
        ASSERT_TRUE(PreviousSettingsKept(file)) << "round " << round;
    }
}

}  // namespace
}  // namespace tabulo
