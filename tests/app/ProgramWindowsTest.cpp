// The windows that keep settings, bound to a settings store file: start-up, the Advanced window's
// OK and Cancel, profiles and the mode they bring back.
#include "app/ProgramWindows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "settings/SettingsKey.h"
#include "support/TempTree.h"

namespace tabulo {
namespace {

using F = PatternFormat;

// Collects the tokens whose boxes are ticked, checking each entry of kTokenBoxes. A set lets tests
// compare the Advanced window's boxes without caring about order; an empty set means no box is
// ticked.
std::set<Token> TickedBoxes(const TPatternForm& form) {
    std::set<Token> ticked;
    for (const TokenBoxInfo& box : kTokenBoxes) {
        if (form.Ticked(box.token)) ticked.insert(box.token);
    }
    return ticked;
}

// Each test gets a fresh temporary tree and a store bound to settings.reg inside it. Table-driven
// tests delete that file between rows so no row sees what an earlier one wrote.
class ProgramWindowsTest : public ::testing::Test {
  protected:
    // An "\Advanced" group with a delimited pattern, as an OK of the window leaves it; `edit`
    // changes it before it is written.
    void StoreAdvanced(std::string_view profile, const std::function<void(AdvancedSettings&)>& edit = {}) {
        // The defaults tick Name and Size, leave Date unticked and pick the delimited format with
        // a ';' separator and a ' qualifier. This matches the pattern, so with no edit start-up
        // has nothing to reconcile.
        AdvancedSettings values;
        values.ActivePattern = "'%NAME';'%SIZE'";
        values.AdvancedMode = true;
        values.cbNameExt = values.cbSize = true;
        values.cbDate = false;
        values.currentFormat = kFormatDelimited;
        values.SetFormat(&AdvancedSettings::rbSDV, true);
        values.Separator = kSeparatorSemicolon;
        values.Qualifier = "'";
        values.NumDigits = 4;
        // The edit runs after the defaults, so a row overrides only the fields it names before the
        // group is written under `profile`.
        if (edit) edit(values);
        SaveAdvancedSettings(store, profile, values);
    }
    void WriteInteger(const std::string& key, std::string_view name, int value) {
        // Opening with true creates the key when it is missing, so a test can write into a group
        // that nothing has stored yet.
        store.OpenKey(key, true)->WriteInteger(name, value);
    }

    test::TempTree tree;
    SettingsStore store{tree.Path("settings.reg")};
};

// Each row writes its own store, then starts a fresh ProgramWindows over it. The row checks that
// the mode, the main window's AdvancedMode and the pattern a run would use all agree.
TEST_F(ProgramWindowsTest, TheModeAfterStartUpFollowsTheAdvancedWindowsStoredFlag) {
    // The "Advanced" key of the unnamed profile, the one start-up reads; the last row opens it to
    // delete a value.
    const std::string advancedKey = GroupKey({}, "Advanced");
    struct Row {
        const char* name;
        std::function<void()> store;
        bool advanced;
        std::string pattern;  // of the first run
    };
    const Row rows[] = {
        {"nothing stored", [] {}, false, "%NAME %SIZE %DATE"},
        {"advanced", [this] { StoreAdvanced({}); }, true, "'%NAME';'%SIZE'"},
        {"simple, though the main group recorded advanced mode",
         [this] {
             // The Advanced group says simple while the main key says 1. The expected simple mode
             // shows that the Advanced group's flag, not the main key, decides the mode after
             // start-up.
             StoreAdvanced({}, [](AdvancedSettings& v) { v.AdvancedMode = false; });
             WriteInteger(std::string(kMainKey), "AdvancedMode", 1);
         },
         false, "%NAME %SIZE %DATE"},
        {"a group that ends before its pattern and flag",
         [&] {
             StoreAdvanced({});
             // Removing cbURL cuts the group short. The row expects the same outcome as "nothing
             // stored": simple mode and the default pattern.
             store.OpenKey(advancedKey, false)->DeleteValue("cbURL");
         },
         false, "%NAME %SIZE %DATE"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clear the store before each row writes, so rows stay independent.
        std::filesystem::remove(store.Path());
        row.store();
        ProgramWindows program(&store);
        program.StartUp();
        EXPECT_EQ(row.advanced, program.mode.AdvancedMode());
        EXPECT_EQ(row.advanced, program.main.Settings().AdvancedMode);
        // PrepareRun is what fills ActivePattern. In simple mode it is built from the include
        // boxes, which gives "%NAME %SIZE %DATE" by default.
        program.mode.PrepareRun();
        EXPECT_EQ(row.pattern, program.main.Settings().ActivePattern);
    }
}

TEST_F(ProgramWindowsTest, StartUpLoadsTheAdvancedWindowGuardedAndLetsThePatternDecide) {
    StoreAdvanced({}, [](AdvancedSettings& v) {
        v.ActivePattern = "%NAME;%SIZE";
        v.cbDate = true;  // stored ticked, but the pattern has no date
        // The stored format (Normal, with Table pressed and no separator) contradicts the pattern
        // text, which has ';' between its fields.
        v.SetFormat(&AdvancedSettings::rbNormal, true);
        v.rbTable = true;
        v.Separator = kSeparatorNone;
        v.cbImage = true;
        // Values outside the pattern and format, checked below to be passed through unchanged.
        v.MaxCaptionLength = 45;
    });
    // With the Options window's KB box stored ticked, the 1200-byte size in the preview shows as
    // "10 KB".
    WriteInteger(GroupKey({}, "Options"), "KB", 1);

    ProgramWindows program(&store);
    program.StartUp();
    const TPatternForm& form = program.advanced;
    // Ticking the stored Date box while loading did not append "%DATE" to the pattern.
    EXPECT_EQ("%NAME;%SIZE", form.PatternText());
    EXPECT_EQ((std::set<Token>{Token::NAME, Token::SIZE}), TickedBoxes(form));
    // Detected from the text, which stays unconverted.
    EXPECT_EQ(F::Delimited, form.SelectedFormat());
    // The semicolon is taken from the text because the stored separator was None.
    EXPECT_EQ(kSeparatorSemicolon, form.SeparatorIndex());
    EXPECT_EQ(kFormatDelimited, form.CurrentFormat());
    EXPECT_FALSE(form.FormatButton(F::Table));
    // The row left NumDigits at the StoreAdvanced default of 4.
    EXPECT_EQ(4, form.NumDigits());
    EXPECT_EQ("LONG FILENAME.EXT;10 KB", form.Preview());  // "Sizes as KB" of the Options window
    // The loading guard must be released once start-up is done, or later clicks would not update
    // the pattern.
    EXPECT_FALSE(form.InUpdate());

    // The main window takes the form as reconciled: SDV from the detected format, no date because
    // the pattern has none, while cbImage and MaxCaptionLength are copied as stored.
    const ListSettings& s = program.main.Settings();
    EXPECT_EQ("%NAME;%SIZE", program.mode.PatternText());
    EXPECT_TRUE(s.rbSDV);
    EXPECT_FALSE(s.FixedColumns);
    EXPECT_FALSE(s.IncludeDate);
    EXPECT_TRUE(s.cbImage);
    EXPECT_EQ(45, s.MaxCaptionLength);
}

// A stored format, separator and qualifier that fit the pattern are kept as they are, not
// re-detected from the text.
TEST_F(ProgramWindowsTest, APatternConvertedToTheStoredFormatKeepsIt) {
    struct Row {
        const char* name;
        std::string pattern;
        int currentFormat;
        int separator;
        std::string qualifier;
        PatternFormat format;  // after start-up
        int separatorAfter;
    };
    const Row rows[] = {
        {"fields joined by blanks", "%NAME %SIZE", kFormatDelimited, kSeparatorSpace, "<none>", F::Delimited,
         kSeparatorSpace},
        {"an Other: separator without qualifier", "%NAME|%SIZE", kFormatDelimited, kSeparatorOther, "<none>",
         F::Delimited, kSeparatorOther},
        {"a semicolon inside a comma-separated field", "'%NAME','%SIZE;x'", kFormatDelimited, kSeparatorComma, "'",
         F::Delimited, kSeparatorComma},
        {"a pattern typed after the conversion", "%NAME|%SIZE", kFormatNormal, kSeparatorOther, "<none>", F::Normal,
         kSeparatorOther},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove(store.Path());
        StoreAdvanced({}, [&](AdvancedSettings& v) {
            v.ActivePattern = row.pattern;
            v.currentFormat = row.currentFormat;
            v.Separator = row.separator;
            v.Qualifier = row.qualifier;
        });
        ProgramWindows program(&store);
        program.StartUp();
        EXPECT_EQ(row.format, program.advanced.SelectedFormat());
        EXPECT_EQ(row.separatorAfter, program.advanced.SeparatorIndex());
        // rbSDV is set exactly when the form ends up delimited.
        EXPECT_EQ(row.format == F::Delimited, program.main.Settings().rbSDV);
        EXPECT_EQ(row.pattern, program.mode.PatternText());
    }
}

TEST_F(ProgramWindowsTest, IncludeBoxesReadFromTheStoreActAsClicks) {
    // Main-key values that start-up reads alongside the include boxes. They are written so that
    // the only IncludeBoxes change counted below comes from the boxes themselves.
    WriteInteger(std::string(kMainKey), "SortCriteria", 0);
    for (const auto& [name, value] : {std::pair{"Ascending", 1}, {"Descending", 0}}) {
        WriteInteger(std::string(kMainKey), name, value);
    }
    store.OpenKey(kMainKey, false)->WriteText("CurrentFolder", "/");
    // Date is off while Time is on, a combination the window has to resolve when it reads these
    // values.
    for (const auto& [name, value] : {std::pair{"IncludeFolders", 0},
                                      {"RecurseAll", 0},
                                      {"IncludeDate", 0},
                                      {"IncludeTime", 1},
                                      {"IncludeSize", 0},
                                      {"IncludeAttr", 1}}) {
        WriteInteger(std::string(kMainKey), name, value);
    }
    ProgramWindows program(&store);
    std::vector<ModeChange> changes;
    // The connection is made before StartUp so that changes raised while loading are recorded. The
    // Subscription must live until the checks are done.
    const Subscription subscription = program.mode.changed.Connect([&](ModeChange c) { changes.push_back(c); });
    program.StartUp();
    // Time keeps its tick but cannot be changed while Date is unticked.
    EXPECT_FALSE(program.mode.InclTimeEnabled());  // "Date" unticked disables "Time"
    EXPECT_TRUE(program.mode.InclTime());
    // Several boxes are read, yet listeners hear IncludeBoxes only once.
    EXPECT_EQ(1, std::count(changes.begin(), changes.end(), ModeChange::IncludeBoxes));  // told once
    program.mode.PrepareRun();
    // A disabled but ticked Time still goes into the pattern; Size and Date are off, and %NAME is
    // always there.
    EXPECT_EQ("%NAME %TIME %ATTR", program.main.Settings().ActivePattern);
}

TEST_F(ProgramWindowsTest, CancelRestoresTheStoredStateAndOkStoresTheWindow) {
    StoreAdvanced({});
    ProgramWindows program(&store);
    program.StartUp();
    TPatternForm& form = program.advanced;
    // Snapshots of the window's values and of the file's bytes, taken before the window is edited.
    const AdvancedSettings created = StoredValuesOf(form);
    const std::string file = test::ReadFile(store.Path());

    // The callback stands in for the modal window: it edits every kind of field, presses Cancel
    // and returns the modal result.
    program.mode.btnEditAdvancedClick([](TPatternForm& f) {
        f.SetTicked(Token::DATE, true);
        f.SelectFormat(F::HTML);
        f.SetNumDigits(7);
        f.SetQualifier("\"");
        f.btnCancelClick();
        return ModalResult::Cancel;
    });
    EXPECT_EQ(created, StoredValuesOf(form));
    // Cancel must leave the file exactly as it was.
    EXPECT_EQ(file, test::ReadFile(store.Path()));
    EXPECT_EQ("'%NAME';'%SIZE'", program.mode.PatternText());

    // OK with Date ticked appends the date in the stored delimited style: a ' qualifier around it,
    // joined with ';'.
    program.mode.btnEditAdvancedClick([](TPatternForm& f) {
        f.SetTicked(Token::DATE, true);
        f.btnOKClick();
        return ModalResult::Ok;
    });
    EXPECT_EQ("'%NAME';'%SIZE';'%DATE'", program.mode.PatternText());
    // A second instance over the same store sees what OK wrote, down to every stored value.
    ProgramWindows next(&store);
    next.StartUp();
    EXPECT_TRUE(next.mode.AdvancedMode());
    EXPECT_EQ("'%NAME';'%SIZE';'%DATE'", next.mode.PatternText());
    EXPECT_EQ(StoredValuesOf(form), StoredValuesOf(next.advanced));
}

TEST_F(ProgramWindowsTest, ExitRecordsTheModeButTheNextStartFollowsTheAdvancedWindow) {
    StoreAdvanced({});
    ProgramWindows program(&store);
    program.StartUp();
    // The mode is switched from the main window only; the Advanced window is not reopened.
    program.mode.btnSimpleClick();
    program.Exit();
    EXPECT_EQ(0, store.OpenKey(kMainKey, false)->ReadInteger("AdvancedMode"));
    // Exit writes 0 to the main key, but the Advanced group keeps its 1, and that group decides
    // the next start.
    EXPECT_EQ(1, store.OpenKey(GroupKey({}, "Advanced"), false)->ReadInteger("AdvancedMode"));

    ProgramWindows next(&store);
    next.StartUp();
    EXPECT_TRUE(next.mode.AdvancedMode());
}

TEST_F(ProgramWindowsTest, AProfileBringsBackTheAdvancedWindowAndItsMode) {
    {
        ProgramWindows before(&store);
        before.StartUp();
        // The Advanced window is opened, Title is ticked, HTML is chosen and hidden files are
        // included before OK; this is saved as "Web".
        before.mode.btnAdvancedClick([](TPatternForm& f) {
            f.SetTicked(Token::MP3_TIT, true);
            f.SelectFormat(F::HTML);
            f.SetHiddenFiles(true);
            f.btnOKClick();
            return ModalResult::Ok;
        });
        before.SaveProfile("Web");
        // "Plain" is saved after the switch to simple mode. The block ends without Exit, so the
        // main key keeps what the OK wrote.
        before.mode.btnSimpleClick();
        before.SaveProfile("Plain");
    }
    // The HTML row the form builds for Name, Size, Date and Title, the boxes ticked when "Web" was
    // saved.
    const std::string html =
        "<tr><td>%NAME</td><td align=\"right\">%SIZE&nbsp;&nbsp;</td><td>%DATE</td>"
        "<td>%MP3_TIT</td></tr>";
    // Stored boxes that the pattern contradicts: the pattern has the last word.
    WriteInteger(GroupKey("Web", "Advanced"), "cbAttr", 1);

    ProgramWindows program(&store);
    program.StartUp();
    ASSERT_TRUE(program.mode.AdvancedMode());  // the OK stored it in the main key too
    const ListSettings& s = program.main.Settings();

    // Loading "Plain" switches to simple mode but keeps the Advanced window's HTML pattern.
    program.LoadProfile("Plain");
    EXPECT_FALSE(program.mode.AdvancedMode());
    EXPECT_TRUE(s.rbNormal);
    EXPECT_EQ(html, program.advanced.PatternText());  // kept for the next "&Advanced"
    program.mode.PrepareRun();
    EXPECT_EQ("%NAME %SIZE %DATE", s.ActivePattern);

    // The lowercase name is expected to find the profile saved as "Web".
    program.LoadProfile("web");
    EXPECT_TRUE(program.mode.AdvancedMode());
    EXPECT_EQ(html, program.mode.PatternText());
    EXPECT_EQ((std::set<Token>{Token::NAME, Token::SIZE, Token::DATE, Token::MP3_TIT}), TickedBoxes(program.advanced));
    EXPECT_TRUE(s.rbHTML);
    EXPECT_TRUE(s.UseAutoComments);
    EXPECT_TRUE(s.IncludeAllFiles);
    EXPECT_FALSE(s.IncludeAttr);
}

TEST_F(ProgramWindowsTest, FactorySettingsReadAndWriteNothing) {
    // No store: start-up uses factory values, and nothing done afterwards may create the file.
    ProgramWindows program(nullptr);
    program.StartUp();
    EXPECT_FALSE(program.mode.AdvancedMode());
    EXPECT_EQ(F::Normal, program.advanced.SelectedFormat());
    EXPECT_EQ(std::set<Token>{}, TickedBoxes(program.advanced));
    // The LowerCase option applies to the preview at once, giving the lowercased sample name.
    program.options.Click(OptionBox::LowerCase);
    program.advanced.PatternEdited("%NAME");
    EXPECT_EQ("long filename.ext", program.advanced.Preview());
    program.advanced.btnOKClick();
    program.SaveProfile("Music");
    program.Exit();
    // OK, SaveProfile and Exit all ran, yet no file exists.
    EXPECT_FALSE(std::filesystem::exists(store.Path()));
}

}  // namespace
}  // namespace tabulo
