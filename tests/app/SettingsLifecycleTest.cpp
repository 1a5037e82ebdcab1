/*
 * Tests the settings life cycle over one store: StartUpSettings at start, SaveSettingsAtExit at
 * exit, and SaveProfile and LoadProfile for named profiles. Program wires the main window state,
 * the Options form, the page setup fields and the stored Advanced group into SettingsWindows,
 * together with a mode switch that logs each switch. Each log line records the levels and the KB
 * box as they stood at that moment. Tests read from this when each group was loaded relative to
 * the mode change.
 */
#include "app/SettingsLifecycle.h"

#include <gtest/gtest.h>

#include "platform/ScriptedDialogs.h"
#include "settings/SettingsKey.h"
#include "support/TempTree.h"

namespace tabulo {
namespace {

using Strings = std::vector<std::string>;

// Records each mode switch with what the windows held at that moment.
class RecordingModeSwitch : public ModeSwitch {
  public:
    // Holds references to the windows, which must outlive it; in Program they are declared before
    // it.
    RecordingModeSwitch(const MainWindowState& main, const TOptionsForm& options) : main_(main), options_(options) {}
    void SetAdvancedMode() override { Record("advanced"); }
    void SetSimpleMode() override { Record("simple"); }
    Strings log;

  private:
    // Produces lines such as "simple levels=2 kb=0"; kb is 1 while the Options window's KB box is
    // checked.
    void Record(const std::string& mode) {
        log.push_back(mode + " levels=" + std::to_string(main_.Settings().Levels) +
                      " kb=" + std::to_string(options_.Checked(OptionBox::KB)));
    }
    const MainWindowState& main_;
    const TOptionsForm& options_;
};

// The program's windows with the settings they keep, started over one store as the program starts.
struct Program {
    // The store is borrowed, not owned; the fixture's store outlives every Program.
    explicit Program(SettingsStore& s) : store(s) {}
    void Start() { StartUpSettings(store, windows); }
    void Exit() { SaveSettingsAtExit(store, windows); }

    SettingsStore& store;
    MainWindowState main;
    TOptionsForm options;
    PageSetupFields pageSetup;
    StoredAdvancedGroup advanced;
    // mode and windows are built from the members above, and members are initialised in
    // declaration order, so these two must stay last.
    RecordingModeSwitch mode{main, options};
    SettingsWindows windows{main, options, pageSetup, &advanced, &mode};
};

class SettingsLifecycleTest : public ::testing::Test {
  protected:
    test::TempTree tree;
    SettingsStore store{tree.Path("settings.reg")};
};

TEST_F(SettingsLifecycleTest, FirstStartReadsNothingAndMakesOnlyTheExclusionSubkeys) {
    Program first(store);
    first.main.SetProgramPath("/usr/bin/tabulo");
    first.Start();
    // One switch to simple mode, with factory values, before anything is read.
    EXPECT_EQ(Strings{"simple levels=2 kb=0"}, first.mode.log);
    EXPECT_EQ((Strings{"ExcludeExtensions", "ExcludeFilenames", "ExcludeFolders"}),
              store.OpenKey(kMainKey, false)->SubkeyNames());
    // Besides the three exclusion subkeys, the first start writes no value into the main key.
    EXPECT_EQ(Strings{}, store.OpenKey(kMainKey, false)->ValueNames());
    EXPECT_EQ("Courier New", first.main.Settings().FontName);  // the font box shows its default

    first.Exit();
    // The first exit stores an empty program path; only the second start writes the one that was
    // set.
    EXPECT_EQ("", store.OpenKey(kMainKey, false)->ReadText("TabuloPro_Exe"));
    EXPECT_EQ(680, store.OpenKey(kMainKey, false)->ReadInteger("Width"));
    EXPECT_EQ("Courier New", store.OpenKey(kMainKey, false)->ReadText("FontName"));

    Program second(store);
    second.main.SetProgramPath("/usr/bin/tabulo");
    second.Start();
    EXPECT_EQ("/usr/bin/tabulo", store.OpenKey(kMainKey, false)->ReadText("TabuloPro_Exe"));
}

TEST_F(SettingsLifecycleTest, StartUpReadsTheGroupsInWindowOrder) {
    {
        Program before(store);
        before.main.Set(&ListSettings::Levels, 7);
        // Exit writes Levels 7 before the Options OK writes KB and the Advanced group is saved as
        // advanced.
        before.Exit();
        before.options.Click(OptionBox::KB);
        before.options.btnOkClick(store);
        before.advanced.values.AdvancedMode = true;
        before.advanced.SaveAdvanced(store, {});
        // A stored exclusion, expected to be added after the one already in the list.
        store.OpenKey(GroupKey({}, "ExcludeExtensions"), false)->WriteText("ExtStr0", ".tmp");
    }
    Program program(store);
    // ".bak" is in the list before start, and start-up adds ".tmp" after it.
    program.main.Set(&ListSettings::ExcludedExtensions, std::vector<std::string>{".bak"});
    program.Start();
    // Simple mode before anything is read; advanced mode once the main window and the Options
    // window have read theirs.
    EXPECT_EQ((Strings{"simple levels=2 kb=0", "advanced levels=7 kb=1"}), program.mode.log);
    // The stored KB reaches both the list options and the archive options.
    EXPECT_TRUE(program.main.Settings().ListOptions.KB);  // ApplyOptions at first showing
    EXPECT_TRUE(program.main.Settings().ArchiveOptions.KB);
    EXPECT_EQ((Strings{".bak", ".tmp"}), program.main.Settings().ExcludedExtensions);
}

TEST_F(SettingsLifecycleTest, TheTreeViewButtonReachesTheStoreOnlyThroughTheOptionsWindow) {
    Program program(store);
    program.Start();
    // The tree-view button changes the box without an OK of the Options window, so Exit stores
    // nothing of it.
    program.main.TreeViewButtonClick(program.options, true);
    program.Exit();
    Program next(store);
    next.Start();
    EXPECT_FALSE(next.options.Checked(OptionBox::TreeViewMode));
    EXPECT_FALSE(next.main.Settings().ListOptions.TreeViewMode);
}

TEST_F(SettingsLifecycleTest, AProfileLoadsBackEveryValueItStored) {
    Program program(store);
    program.Start();
    program.main.EditSettings([](ListSettings& s) {
        s.IncludeFolders = s.RecurseAll = s.IncludeTime = s.IncludeAttr = s.IncludeAllFiles = s.Exclusions = true;
        s.IncludeDate = s.IncludeSize = false;
        s.SortCriteria = SortCriterion::Extension;
        s.LeftMargin = 25;
        s.Levels = 9;
        s.MaxLength = 45;
        s.FontName = "DejaVu Sans Mono";
        s.FontColor = 0x00336699;
        s.UseDefaultFont = true;
        s.ExcludedExtensions = {".tmp"};
    });
    program.main.SetDescending(true);
    program.main.SetFontSizeIndex(5);
    program.main.SetWindowSize(1024, 700);
    program.main.SetMaximized(true);
    program.main.SetPrevCatFolder("/srv/catalogs");
    program.main.SetCurrentFolder("/home/u/Music");
    program.options.Click(OptionBox::KB);
    program.options.Click(OptionBox::TreeViewMode);
    program.pageSetup.headerText = "Music %d";
    program.pageSetup.rightMargin = 35;
    program.advanced.values.ActivePattern = "%NAME %MP3_TIT";
    program.advanced.values.AdvancedMode = true;
    // Copies taken before saving, to compare with what the profile loads back.
    const MainWindowState savedMain = program.main;
    const PageSetupFields savedPage = program.pageSetup;
    const AdvancedSettings savedAdvanced = program.advanced.values;

    TSaveSettingsForm save;
    save.editSettingname = "Music";
    // Nothing is queued, so the OK must ask no question for a new name; Unexpected stays at 0.
    ScriptedDialogs noQuestion;
    ASSERT_TRUE(save.btnOkClick(store, noQuestion));
    ASSERT_EQ(0, noQuestion.Unexpected());
    SaveProfile(store, program.windows.Owners(), save.editSettingname);

    Program later(store);
    later.Start();
    // Values set after start that the profile must not overwrite.
    later.main.SetCurrentFolder("/somewhere/else");
    later.main.Set(&ListSettings::ExcludedExtensions, std::vector<std::string>{".log"});
    const OptionFlags optionsBefore = later.main.Settings().ListOptions;
    TLoadSettingsForm load;
    // PrepareToShow is expected to offer "Music", the only profile saved.
    load.PrepareToShow(store);
    ASSERT_EQ("Music", load.text);
    LoadProfile(store, later.windows.Owners(), load.text);

    const MainWindowState& m = later.main;
    EXPECT_EQ("/somewhere/else", m.CurrentFolder());              // the navigator stays
    EXPECT_EQ(Strings{".log"}, m.Settings().ExcludedExtensions);  // the lists stay
    EXPECT_EQ(optionsBefore, m.Settings().ListOptions);           // until the Options window closes
    EXPECT_TRUE(later.options.Checked(OptionBox::KB));
    EXPECT_TRUE(later.options.Checked(OptionBox::TreeViewMode));
    EXPECT_EQ(savedPage, later.pageSetup);
    EXPECT_EQ(savedAdvanced, later.advanced.values);
    // Loading the profile switches to advanced mode with Levels 9 and KB already read.
    EXPECT_EQ((Strings{"simple levels=2 kb=0", "advanced levels=9 kb=1"}), later.mode.log);
    EXPECT_EQ(savedMain.Ascending(), m.Ascending());
    EXPECT_EQ(savedMain.FontSizeIndex(), m.FontSizeIndex());
    EXPECT_EQ((std::array{savedMain.Width(), savedMain.Height()}), (std::array{m.Width(), m.Height()}));
    EXPECT_EQ(savedMain.Maximized(), m.Maximized());
    EXPECT_EQ(savedMain.PrevCatFolder(), m.PrevCatFolder());
    const ListSettings& e = savedMain.Settings();
    // Include boxes compared as a whole; any single difference fails this line.
    EXPECT_EQ((std::tuple{e.IncludeFolders, e.RecurseAll, e.IncludeTime, e.IncludeAttr, e.IncludeAllFiles, e.Exclusions,
                          e.IncludeDate, e.IncludeSize}),
              (std::tuple{m.Settings().IncludeFolders, m.Settings().RecurseAll, m.Settings().IncludeTime,
                          m.Settings().IncludeAttr, m.Settings().IncludeAllFiles, m.Settings().Exclusions,
                          m.Settings().IncludeDate, m.Settings().IncludeSize}));
    // Sorting, layout and font values, including the font size set through its index.
    EXPECT_EQ((std::tuple{e.SortCriteria, e.Descending, e.LeftMargin, e.Levels, e.MaxLength, e.FontName, e.FontSize,
                          e.FontColor, e.UseDefaultFont}),
              (std::tuple{m.Settings().SortCriteria, m.Settings().Descending, m.Settings().LeftMargin,
                          m.Settings().Levels, m.Settings().MaxLength, m.Settings().FontName, m.Settings().FontSize,
                          m.Settings().FontColor, m.Settings().UseDefaultFont}));
}

// Exit without Start still writes, and with the empty name LoadProfile reads the main key. Unlike
// a named profile, it brings back the current folder too.
TEST_F(SettingsLifecycleTest, LoadingTheEmptyNameReadsTheMainKeyWithItsFolder) {
    Program program(store);
    program.main.SetCurrentFolder("/home/u/Photos");
    program.Exit();
    program.main.SetCurrentFolder("/elsewhere");
    LoadProfile(store, program.windows.Owners(), "");
    EXPECT_EQ("/home/u/Photos", program.main.CurrentFolder());
}

}  // namespace
}  // namespace tabulo
