/*
 * Tests saving and loading named profiles through SettingsOwners, which bundles the main window
 * group, the options form, the page-setup fields, the advanced group and the mode switch. The
 * recording doubles append each call to one shared log so order can be checked, and the advanced
 * double still stores and reads real values. Profile names are matched ignoring case when saving,
 * when reading back and when the save dialog looks for an existing key.
 */
#include "settings/Profiles.h"

#include <gtest/gtest.h>

#include "platform/ScriptedDialogs.h"
#include "settings/SettingsKey.h"
#include "support/TempTree.h"

namespace tabulo {
namespace {

using Strings = std::vector<std::string>;

// Records the calls of the main window's group and writes one value so a save shows in the store.
class RecordingMainGroup : public MainSettingsGroup {
  public:
    explicit RecordingMainGroup(Strings& log) : log_(log) {}
    void ReadReg(SettingsStore&, std::string_view profile) override {
        log_.push_back("ReadReg " + std::string(profile));
    }
    void ReadRegFont(SettingsStore&, std::string_view profile) override {
        log_.push_back("ReadRegFont " + std::string(profile));
    }
    void SaveReg(SettingsStore& store, std::string_view profile) override {
        log_.push_back("SaveReg " + std::string(profile));
        store.OpenKey(SettingsKey(profile), true)->WriteText("FontName", "Arial");
    }

  private:
    Strings& log_;
};

class RecordingAdvancedGroup : public StoredAdvancedGroup {
  public:
    explicit RecordingAdvancedGroup(Strings& log) : log_(log) {}
    void LoadAdvanced(SettingsStore& store, std::string_view profile) override {
        log_.push_back("LoadAdvanced " + std::string(profile));
        // Delegating after logging keeps real values flowing to and from the store.
        StoredAdvancedGroup::LoadAdvanced(store, profile);
    }
    void SaveAdvanced(SettingsStore& store, std::string_view profile) override {
        log_.push_back("SaveAdvanced " + std::string(profile));
        StoredAdvancedGroup::SaveAdvanced(store, profile);
    }

  private:
    Strings& log_;
};

class RecordingModeSwitch : public ModeSwitch {
  public:
    explicit RecordingModeSwitch(Strings& log) : log_(log) {}
    void SetAdvancedMode() override { log_.push_back("SetAdvancedMode"); }
    void SetSimpleMode() override { log_.push_back("SetSimpleMode"); }

  private:
    Strings& log_;
};

class ProfilesTest : public ::testing::Test {
  protected:
    test::TempTree tree;
    SettingsStore store{tree.Path("settings.reg")};
    Strings log;
    RecordingMainGroup main{log};
    TOptionsForm options;
    PageSetupFields pageSetup;
    RecordingAdvancedGroup advanced{log};
    RecordingModeSwitch mode{log};
    // The members owners refers to are declared above it, so they are constructed before it.
    SettingsOwners owners{main, options, pageSetup, &advanced, &mode};

    // Creates each profile key with one placeholder value.
    void MakeProfiles(const Strings& names) {
        for (const std::string& name : names)
            store.OpenKey(SettingsKey(name), true)->WriteText("FontName", "x");
    }
};

TEST_F(ProfilesTest, SavingWritesEveryGroupIntoTheProfileKey) {
    options.Click(OptionBox::KB);
    pageSetup.footerText = "music";
    advanced.values.ActivePattern = "%NAME %MP3_TIT";
    // Options and page setup are saved too, but only the two recording groups write to the log.
    SaveProfile(store, owners, "Music");
    EXPECT_EQ((Strings{"SaveReg Music", "SaveAdvanced Music"}), log);

    TOptionsForm loadedOptions;
    PageSetupFields loadedPage;
    StoredAdvancedGroup loadedAdvanced;
    // Reading back under differently cased names checks that profile lookup ignores case.
    loadedOptions.LoadOptions(store, "music");
    loadedPage.LoadPageSetup(store, "MUSIC");
    loadedAdvanced.LoadAdvanced(store, "Music");
    EXPECT_TRUE(loadedOptions.Checked(OptionBox::KB));
    EXPECT_EQ(pageSetup, loadedPage);
    EXPECT_EQ(advanced.values, loadedAdvanced.values);
    EXPECT_EQ(nullptr, store.OpenKey(GroupKey({}, "Options"), false));  // the main key is not touched
}

TEST_F(ProfilesTest, LoadingReadsTheGroupsInOrderThenSetsTheModeTheAdvancedWindowHolds) {
    AdvancedSettings stored;
    stored.AdvancedMode = true;
    SaveAdvancedSettings(store, "p", stored);
    {
        auto key = store.OpenKey(GroupKey("p", "Options"), true);
        key->WriteBool("KB", true);
    }
    ListSettings settings;
    LoadProfile(store, owners, "p");
    // The mode call comes last and follows the AdvancedMode value just loaded into the advanced
    // group.
    EXPECT_EQ((Strings{"ReadReg p", "ReadRegFont p", "LoadAdvanced p", "SetAdvancedMode"}), log);
    EXPECT_TRUE(options.Checked(OptionBox::KB));

    log.clear();
    LoadProfile(store, owners, "no such profile");  // nothing changes; the mode is applied again
    EXPECT_EQ((Strings{"ReadReg no such profile", "ReadRegFont no such profile", "LoadAdvanced no such profile",
                       "SetAdvancedMode"}),
              log);
    EXPECT_TRUE(options.Checked(OptionBox::KB));
}

TEST_F(ProfilesTest, SaveDialogAsksBeforeReplacingAProfileOfTheSameNameIgnoringCase) {
    struct Row {
        const char* name;
        Strings profiles;
        std::string typed;
        bool answer;
        bool asked;
        bool closes;
    };
    // A question comes only when the typed name matches an existing profile ignoring case and is
    // not empty; the dialog closes unless the answer is No.
    const Row rows[] = {
        {"a new name closes at once", {"Music"}, "Photos", false, false, true},
        {"no profiles at all", {}, "Photos", false, false, true},
        {"same name but for case, Yes", {"Music"}, "MUSIC", true, true, true},
        {"same name, No keeps the dialog open", {"Music"}, "Music", false, true, false},
        {"the empty name is the main key: no question", {"Music"}, "", false, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::TempTree own;
        SettingsStore s(own.Path("settings.reg"));
        for (const std::string& p : row.profiles)
            s.OpenKey(SettingsKey(p), true)->WriteText("FontName", "x");
        TSaveSettingsForm form;
        form.editSettingname = row.typed;
        ScriptedDialogs dialogs;
        if (row.asked) dialogs.SetNextAnswer(row.answer ? DialogAnswer::Yes : DialogAnswer::No);
        const bool closes = form.btnOkClick(s, dialogs);
        const std::string question =
            std::string(
                "question yes/no default no [Profile exists] This name already exists. Replace existing "
                "profile? -> ") +
            (row.answer ? "yes" : "no");
        // The question text ends with the answer given, and rows that ask nothing expect an empty
        // log.
        EXPECT_EQ(row.asked ? std::vector<std::string>{question} : std::vector<std::string>{}, dialogs.Log());
        EXPECT_EQ(row.closes, closes);
    }
}

TEST_F(ProfilesTest, ReplacingUnderAnotherCaseWritesIntoTheExistingKey) {
    MakeProfiles({"Music"});
    SaveProfile(store, owners, "MUSIC");
    // No second key appears and the existing key keeps its spelling.
    EXPECT_EQ(Strings{"Music"}, ListProfiles(store));
}

TEST_F(ProfilesTest, LoadDialogOffersTheProfilesSortedAndKeepsItsItemsWhenThereAreNone) {
    TLoadSettingsForm form;
    form.PrepareToShow(store);
    // With no profiles the items and text stay empty.
    EXPECT_TRUE(form.items.empty());
    EXPECT_EQ("", form.text);

    MakeProfiles({"photos", "Music", "archive\\2023"});
    form.PrepareToShow(store);
    EXPECT_EQ((Strings{"archive", "Music", "photos"}),
              form.items);  // a nested name shows its first part
    // The first sorted item is selected and shown in the text box.
    EXPECT_EQ(0, form.itemIndex);
    EXPECT_EQ("archive", form.text);

    // Loading that first part finds no values of its own.
    EXPECT_EQ(nullptr, store.OpenKey(GroupKey("archive", "Options"), false));
    // The first part of a nested name exists only as a parent key, holding no values.
    EXPECT_EQ(Strings{}, store.OpenKey(SettingsKey("archive"), false)->ValueNames());
}

}  // namespace
}  // namespace tabulo
