/*
 * Tests the options dialog, a set of check boxes whose clicks run dependency rules that check,
 * uncheck, enable or disable other boxes and raise the mainWindowControlsEnabled signal. The
 * helpers Checked and Disabled read the form through the OptionBoxes table, so they list stored
 * names in table order, which every expected vector must follow. Further cases load and save the
 * boxes through a SettingsStore per profile, copy them into the list and archive records of
 * ListSettings, and take values back from those records.
 */
#include "settings/OptionsForm.h"

#include <gtest/gtest.h>

#include "settings/SettingsKey.h"
#include "support/TempTree.h"

namespace tabulo {
namespace {

using B = OptionBox;

std::vector<std::string> Checked(const TOptionsForm& f) {
    std::vector<std::string> names;
    for (const OptionBoxInfo& info : OptionBoxes()) {
        if (f.Checked(info.box)) names.emplace_back(info.storedAs);
    }
    return names;
}

std::vector<std::string> Disabled(const TOptionsForm& f) {
    std::vector<std::string> names;
    for (const OptionBoxInfo& info : OptionBoxes()) {
        if (!f.Enabled(info.box)) names.emplace_back(info.storedAs);
    }
    return names;
}

TEST(OptionsForm, StartsWithTheDefaults) {
    const TOptionsForm f;
    EXPECT_EQ((std::vector<std::string>{"FolderSummary", "FolderHeader", "ResetCounter", "FullPath"}), Checked(f));
    // Only max column size starts disabled, as tree view is off by default.
    EXPECT_EQ(std::vector<std::string>{"IgnoreMaxColumnSize"}, Disabled(f));
    EXPECT_TRUE(f.MainWindowControlsEnabled());
}

TEST(OptionsForm, ClicksRunTheDependencyReactions) {
    struct Row {
        const char* name;
        std::vector<B> clicks;
        std::vector<std::string> checked;
        std::vector<std::string> disabled;
        bool mainControls;
    };
    const std::vector<std::string> defaults = {"FolderSummary", "FolderHeader", "ResetCounter", "FullPath"};
    // Each row clicks its boxes in order on a fresh form. Folders only disables KB, IgnoreEmpty,
    // ShortFNames and the folder boxes and turns the main controls off; unchecking it re-enables
    // them, but max column size only with tree view on. Clearing both header and summary unchecks
    // the counter, and checking upper case unchecks lower case.
    const Row rows[] = {
        {"folders only disables the folder and file boxes",
         {B::FoldersOnly},
         {"FoldersOnly", "FolderSummary", "FolderHeader", "ResetCounter", "FullPath"},
         {"KB", "IgnoreEmpty", "ShortFNames", "FolderSummary", "FolderHeader", "ResetCounter", "IgnoreMaxColumnSize"},
         false},
        {"unchecking folders only brings them back but max column size",
         {B::FoldersOnly, B::FoldersOnly},
         defaults,
         {"IgnoreMaxColumnSize"},
         true},
        {"max column size comes back with tree view",
         {B::TreeViewMode, B::FoldersOnly, B::FoldersOnly},
         {"FolderSummary", "FolderHeader", "ResetCounter", "FullPath", "TreeViewMode"},
         {},
         true},
        {"clicking full path re-applies the rule",
         {B::FoldersOnly, B::FullPath},
         {"FoldersOnly", "FolderSummary", "FolderHeader", "ResetCounter"},
         {"KB", "IgnoreEmpty", "ShortFNames", "FolderSummary", "FolderHeader", "ResetCounter", "IgnoreMaxColumnSize"},
         false},
        {"a disabled box ignores clicks",
         {B::FoldersOnly, B::KB},
         {"FoldersOnly", "FolderSummary", "FolderHeader", "ResetCounter", "FullPath"},
         {"KB", "IgnoreEmpty", "ShortFNames", "FolderSummary", "FolderHeader", "ResetCounter", "IgnoreMaxColumnSize"},
         false},
        {"one of header and summary left keeps the counter",
         {B::FolderHeader},
         {"FolderSummary", "ResetCounter", "FullPath"},
         {"IgnoreMaxColumnSize"},
         true},
        {"the second of them clears the counter, which stays enabled",
         {B::FolderHeader, B::FolderSummary},
         {"FullPath"},
         {"IgnoreMaxColumnSize"},
         true},
        {"upper case unchecks lower case",
         {B::LowerCase, B::UpperCase},
         {"UpperCase", "FolderSummary", "FolderHeader", "ResetCounter", "FullPath"},
         {"IgnoreMaxColumnSize"},
         true},
        {"unchecking one case leaves the other",
         {B::LowerCase, B::UpperCase, B::UpperCase},
         defaults,
         {"IgnoreMaxColumnSize"},
         true},
        {"tree view enables max column size",
         {B::TreeViewMode},
         {"FolderSummary", "FolderHeader", "ResetCounter", "FullPath", "TreeViewMode"},
         {},
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TOptionsForm f;
        bool mainControls = true;
        // The handle lives for the whole row so the slot sees every change the clicks cause; the
        // initial true stands for rows where the controls stay enabled.
        const Subscription s = f.mainWindowControlsEnabled.Connect([&](bool enabled) { mainControls = enabled; });
        for (B box : row.clicks)
            f.Click(box);
        EXPECT_EQ(row.checked, Checked(f));
        EXPECT_EQ(row.disabled, Disabled(f));
        // The signalled value and the getter must both match the row.
        EXPECT_EQ(row.mainControls, mainControls);
        EXPECT_EQ(row.mainControls, f.MainWindowControlsEnabled());
    }
}

class OptionsStoreTest : public ::testing::Test {
  protected:
    test::TempTree tree;
    SettingsStore store{tree.Path("settings.reg")};
};

TEST_F(OptionsStoreTest, ALoadRunsTheReactionsOfTheBoxesItChanges) {
    // Saving a default form first fills the main key, so only the three values written next differ
    // from the defaults.
    TOptionsForm().SaveOptions(store, {});
    {
        auto key = store.OpenKey(GroupKey({}, "Options"), true);
        key->WriteBool("FoldersOnly", true);
        key->WriteBool("LowerCase", true);
        key->WriteBool("UpperCase", true);  // read last: wins over lower case
    }
    TOptionsForm f;
    bool mainControls = true;
    const Subscription s = f.mainWindowControlsEnabled.Connect([&](bool enabled) { mainControls = enabled; });
    // Loading applies the values as clicks would, so folders only disables KB and signals false.
    f.LoadOptions(store, {});
    EXPECT_FALSE(mainControls);
    EXPECT_FALSE(f.Enabled(B::KB));
    EXPECT_TRUE(f.Checked(B::UpperCase));
    EXPECT_FALSE(f.Checked(B::LowerCase));
}

TEST_F(OptionsStoreTest, OkStoresInTheMainKeyAndCancelRestoresItEvenAfterAProfileWasLoaded) {
    TOptionsForm f;
    // OK saves KB checked into the main key before the profile overrides it.
    f.Click(B::KB);
    f.btnOkClick(store);
    {
        auto key = store.OpenKey(GroupKey("photos", "Options"), true);
        key->WriteBool("KB", false);
        key->WriteBool("IgnoreEmpty", true);
    }
    f.LoadOptions(store, "photos");
    EXPECT_FALSE(f.Checked(B::KB));
    EXPECT_TRUE(f.Checked(B::IgnoreEmpty));

    f.Click(B::TotalSummary);
    // Cancel reloads the main key, dropping the profile's values and the unsaved TotalSummary
    // click; the last check shows the profile value never reached the main key.
    f.btnCancelClick(store);
    EXPECT_TRUE(f.Checked(B::KB));
    EXPECT_FALSE(f.Checked(B::IgnoreEmpty));
    EXPECT_FALSE(f.Checked(B::TotalSummary));
    EXPECT_EQ(false, store.OpenKey(GroupKey({}, "Options"), false)->ReadBool("IgnoreEmpty"));
}

TEST(OptionsForm, ApplyOptionsFillsBothRecords) {
    TOptionsForm f;
    // FolderHeader starts checked, so its click clears it, while the other clicks turn boxes on.
    for (B box : {B::KB, B::LowerCase, B::FolderHeader, B::TreeViewMode, B::IgnoreMaxColumnSize, B::ZipContent}) {
        f.Click(box);
    }
    ListSettings settings;
    settings.ListOptions.ArchiveMembers = true;
    bool button = false;
    ApplyOptions(f, settings, button);

    // The list record mirrors the boxes; the archive record equals it except that folder summary
    // and counter are cleared and ArchiveMembers is set.
    OptionFlags list;
    list.KB = list.LowerCase = list.TreeViewMode = list.IgnoreMaxColumnSize = list.ZipContent = true;
    list.FolderHeader = false;
    OptionFlags archive = list;
    archive.FolderSummary = archive.ResetCounter = false;
    archive.ArchiveMembers = true;
    EXPECT_EQ(list, settings.ListOptions);
    EXPECT_EQ(archive, settings.ArchiveOptions);
    EXPECT_TRUE(button);
}

TEST(OptionsForm, TheTreeViewButtonSetsTheBoxAndBothRecords) {
    TOptionsForm f;
    ListSettings settings;
    // The button checks the box, which enables max column size, and writes tree view into both
    // records.
    TreeViewButtonClick(f, settings, true);
    EXPECT_TRUE(f.Checked(B::TreeViewMode));
    EXPECT_TRUE(f.Enabled(B::IgnoreMaxColumnSize));
    EXPECT_TRUE(settings.ListOptions.TreeViewMode);
    EXPECT_TRUE(settings.ArchiveOptions.TreeViewMode);
}

TEST(OptionsForm, OpeningTakesTheCounterFromTheRunSettings) {
    TOptionsForm f;
    ListSettings settings;
    settings.ListOptions.ResetCounter = false;  // as the Advanced window may leave it
    // Show takes the counter from settings instead of the form's default.
    f.Show(settings);
    EXPECT_FALSE(f.Checked(B::ResetCounter));
}

TEST(OptionsForm, SetBoxesFromARecordKeepsItsCounter) {
    OptionFlags flags;
    flags.FolderHeader = flags.FolderSummary = false;
    flags.ResetCounter = true;
    flags.DosLikeListing = true;
    TOptionsForm f;
    // With header and summary both off a true counter survives, unlike a click that clears the
    // second of them.
    f.SetBoxesFrom(flags);
    EXPECT_EQ((std::vector<std::string>{"ResetCounter", "FullPath", "DosLikeListing"}), Checked(f));
}

}  // namespace
}  // namespace tabulo
