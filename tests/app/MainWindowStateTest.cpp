/*
 * Checks how MainWindowState reads and writes its settings group through a SettingsStore kept in a
 * temporary folder: the order of reads and writes, where the program path goes, how stored
 * integers land in the controls, and which changes reach subscribers. gtest builds a fresh fixture
 * for each test, so every test starts with an empty settings file. Writes are checked through
 * ValueNames, which lists values in store order and so shows the order SaveReg wrote them.
 */
#include "app/MainWindowState.h"

#include <gtest/gtest.h>

#include <functional>

#include "settings/ReadOrderCheck.h"
#include "settings/SettingsKey.h"
#include "support/TempTree.h"

namespace tabulo {
namespace {

using Strings = std::vector<std::string>;

// ReadReg's order for the main group; the four font values are left out because ReadRegFont reads
// them on its own, as the font test below shows.
const std::vector<std::string_view> kReadRegOrder = {
    "SortCriteria", "Ascending",   "Descending",  "CurrentFolder",   "IncludeFolders", "RecurseAll",  "IncludeDate",
    "IncludeTime",  "IncludeSize", "IncludeAttr", "IncludeAllFiles", "LeftMargin",     "Levels",      "MaxLength",
    "Exclusions",   "Width",       "Height",      "Maximized",       "PrevCatFolder",  "AdvancedMode"};

class MainWindowStateTest : public ::testing::Test {
  protected:
    // Declared before path and store, which are built from it in declaration order; moved below
    // them, they would use a tree not yet built.
    test::TempTree tree;
    std::string path = tree.Path("settings.reg");
    SettingsStore store{path};
};

TEST_F(MainWindowStateTest, ReadRegReadsItsOrderUpToTheFirstGap) {
    test::ExpectReadOrder(path, MainSettings(), kReadRegOrder, true, 0);
}

TEST_F(MainWindowStateTest, AProfileKeyGivesNoCurrentFolder) {
    std::vector<std::string_view> order = kReadRegOrder;
    // A profile reads the same order with "CurrentFolder" left out.
    std::erase(order, "CurrentFolder");
    test::ExpectReadOrder(path, MainSettings(), order, false, 0);
}

TEST_F(MainWindowStateTest, ReadRegFontReadsTheFourFontValues) {
    test::ExpectReadOrder(path, MainSettings(), {"FontName", "FontSize", "FontColor", "UseDefaultFont"}, true, 1);
}

// The saved order differs from the read order: "AdvancedMode" and "AdvancedString" come first, and
// the font values sit between "Exclusions" and "Width".
TEST_F(MainWindowStateTest, SaveRegWritesTheGroupInOrderAndTheProgramOnlyIntoProfiles) {
    const Strings group = {"AdvancedMode",   "AdvancedString", "SortCriteria",    "Ascending",   "Descending",
                           "CurrentFolder",  "IncludeFolders", "RecurseAll",      "IncludeDate", "IncludeTime",
                           "IncludeSize",    "IncludeAttr",    "IncludeAllFiles", "LeftMargin",  "Levels",
                           "MaxLength",      "Exclusions",     "FontName",        "FontSize",    "FontColor",
                           "UseDefaultFont", "Width",          "Height",          "Maximized",   "PrevCatFolder"};
    MainWindowState main;
    main.SetProgramPath("/usr/bin/tabulo");
    main.SaveReg(store, {});
    main.SaveReg(store, "p");
    EXPECT_EQ(group, store.OpenKey(kMainKey, false)->ValueNames());
    // SaveReg puts "TabuloPro_Exe" only into the profile key, ahead of the group; the main key,
    // saved with an empty profile name, has no such value.
    Strings profile = {"TabuloPro_Exe"};
    profile.insert(profile.end(), group.begin(), group.end());
    EXPECT_EQ(profile, store.OpenKey(SettingsKey("p"), false)->ValueNames());
    EXPECT_EQ((Strings{"ExcludeExtensions", "ExcludeFilenames", "ExcludeFolders"}),
              store.OpenKey(SettingsKey("p"), false)->SubkeyNames());
}

TEST_F(MainWindowStateTest, ReadRegRecordsTheProgramEvenWhenNothingIsRead) {
    // The temporary key closes at the end of the statement, so its write, and the main key it
    // creates, reach the file before ReadReg reads it.
    store.OpenKey(kMainKey, true)->WriteInteger("Ascending", 0);  // "SortCriteria" absent: nothing is read
    MainWindowState main;
    main.SetProgramPath("/opt/tabulo/bin/tabulo");
    main.ReadReg(store, {});
    // The stored 0 was not taken: Ascending keeps its default because the read stopped at the
    // missing "SortCriteria".
    EXPECT_TRUE(main.Ascending());
    EXPECT_EQ("/opt/tabulo/bin/tabulo", store.OpenKey(kMainKey, false)->ReadText("TabuloPro_Exe"));

    main.ReadReg(store, "absent profile");
    EXPECT_EQ(nullptr, store.OpenKey(SettingsKey("absent profile"), false));
}

TEST_F(MainWindowStateTest, ControlsTakeStoredValuesAsTheyWould) {
    struct Row {
        const char* name;
        std::string value;  // integer values only
        std::function<std::string(const MainWindowState&)> observe;
        std::string expected;
    };
    auto sortIndex = [](const MainWindowState& m) { return std::to_string(m.SortIndex()); };
    auto font = [](const MainWindowState& m) {
        return std::to_string(m.FontSizeIndex()) + "/" + std::to_string(m.Settings().FontSize);
    };
    // Each row stores one integer and observes how the controls took it: a value with no matching
    // item gives no selection (-1), and others are brought into range, e.g. Levels 5000 reads as
    // 1000, MaxLength 1 as 8 and Width 100 as 600.
    const Row rows[] = {
        {"FontSize", "3", font, "3/11"},   // an item index, not a point size
        {"FontSize", "12", font, "-1/9"},  // no such item: no selection, size as it was
        {"SortCriteria", "3", sortIndex, "3"},
        {"SortCriteria", "9", sortIndex, "-1"},
        {"Levels", "5000", [](const MainWindowState& m) { return std::to_string(m.Settings().Levels); }, "1000"},
        {"MaxLength", "1", [](const MainWindowState& m) { return std::to_string(m.Settings().MaxLength); }, "8"},
        {"Width", "100", [](const MainWindowState& m) { return std::to_string(m.Width()); }, "600"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " " + row.value);
        MainWindowState defaults;
        // A full default group is saved first, so ReadReg meets no gap and only the row's value
        // differs from the defaults.
        defaults.SaveReg(store, {});
        store.OpenKey(kMainKey, false)->WriteInteger(row.name, std::stoi(row.value));
        MainWindowState main;
        main.ReadReg(store, {});
        // ReadReg does not read the font values, so the FontSize rows need ReadRegFont as well.
        main.ReadRegFont(store, {});
        EXPECT_EQ(row.expected, row.observe(main));
    }
}

TEST_F(MainWindowStateTest, SortDirectionButtonsBehaveAsRadioButtons) {
    struct Row {
        int ascending, descending;
        bool rbAscending, rbDescending;
    };
    // Both set reads as descending only, neither set leaves both buttons off, and one set turns on
    // that button alone.
    const Row rows[] = {{1, 1, false, true}, {0, 0, false, false}, {1, 0, true, false}, {0, 1, false, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.ascending) + std::to_string(row.descending));
        MainWindowState().SaveReg(store, {});
        {
            // Opened in its own block so the key closes and both writes reach the file before
            // ReadReg reads it.
            auto key = store.OpenKey(kMainKey, false);
            key->WriteInteger("Ascending", row.ascending);
            key->WriteInteger("Descending", row.descending);
        }
        MainWindowState main;
        main.ReadReg(store, {});
        EXPECT_EQ(row.rbAscending, main.Ascending());
        EXPECT_EQ(row.rbDescending, main.Settings().Descending);
    }
}

TEST_F(MainWindowStateTest, EveryChangeIsToldOnceAndOnlyAChange) {
    MainWindowState main;
    int told = 0;
    const Subscription subscription = main.changed.Connect([&told] { ++told; });
    struct Row {
        const char* name;
        std::function<void(MainWindowState&)> change;
        int told;
    };
    const Row rows[] = {
        {"a setting", [](MainWindowState& m) { m.Set(&ListSettings::RecurseAll, true); }, 1},
        {"the same value again", [](MainWindowState& m) { m.Set(&ListSettings::RecurseAll, true); }, 0},
        {"several settings at once",
         [](MainWindowState& m) {
             m.EditSettings([](ListSettings& s) {
                 s.Levels = 9;
                 s.Filter = "*.mp3";
             });
         },
         1},
        {"an edit that changes nothing", [](MainWindowState& m) { m.EditSettings([](ListSettings&) {}); }, 0},
        {"a radio button and its partner", [](MainWindowState& m) { m.SetDescending(true); }, 1},
        {"a font size item and the size", [](MainWindowState& m) { m.SetFontSizeIndex(4); }, 1},
        {"the window size", [](MainWindowState& m) { m.SetWindowSize(800, 600); }, 1},
        {"the navigator's folder", [](MainWindowState& m) { m.SetCurrentFolder("/srv"); }, 1},
        {"a group read from the store", [this](MainWindowState& m) { m.ReadReg(store, {}); }, 1},
    };
    {
        // Prepared before the loop for the last row's ReadReg, and closed by the block first. The
        // rows run in order on one state, so "the same value again" tells nothing only because the
        // first row already set RecurseAll.
        auto key = store.OpenKey(kMainKey, true);
        key->WriteInteger("SortCriteria", 2);
        key->WriteInteger("Ascending", 1);
        key->WriteInteger("Descending", 0);
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        told = 0;
        row.change(main);
        EXPECT_EQ(row.told, told);
    }
    // The SortCriteria 2 stored above reads as SortCriterion::Date.
    EXPECT_EQ(SortCriterion::Date, main.Settings().SortCriteria);
    // The size comes from SetFontSizeIndex(4), as index 3 gives 11 in the table above; the later
    // ReadReg reads no font values and leaves it.
    EXPECT_EQ(12, main.Settings().FontSize);

    // A copy of the window's state does not take the views along.
    told = 0;
    // The copy takes the values but not the connection, so a change on it reaches nobody.
    MainWindowState copy = main;
    copy.Set(&ListSettings::Levels, 3);
    EXPECT_EQ(0, told);
}

}  // namespace
}  // namespace tabulo
