/*
 * Tests ModeModel, which ties the main window's state to its Advanced window. In simple mode
 * PrepareRun builds the pattern from the ticked Include boxes; in advanced mode it runs the
 * Advanced window's pattern, and SetAdvancedMode copies the settings derived from it (format
 * buttons, comment sources, automatic comments) into ListSettings. The Advanced and Edit button
 * handlers take a callback that acts on the form as a user would and returns the modal result, so
 * no window is shown. Views learn of changes through the changed signal.
 */
#include "app/ModeModel.h"

#include <gtest/gtest.h>

namespace tabulo {
namespace {

using F = PatternFormat;

// The main window's state, its Advanced window and its mode model, as at start-up.
struct MainWindow {
    MainWindowState main;
    TPatternForm advanced;
    // Declared last because it is built from references to main and advanced, which must already
    // be constructed.
    ModeModel mode{main, advanced};
};

// The fields SetAdvancedMode derives, in one line so a failure shows them all.
std::string Derived(const ListSettings& s) {
    // Set flags are joined by single spaces in this table's order, so expected strings list them
    // in that order, e.g. FixedColumns and rbNormal give "FixedColumns rbNormal".
    std::string text;
    const std::pair<const char*, bool> fields[] = {
        {"FixedColumns", s.FixedColumns},
        {"UseAutoComments", s.UseAutoComments},
        {"rbNormal", s.rbNormal},
        {"rbHTML", s.rbHTML},
        {"rbSDV", s.rbSDV},
        {"UseFileTimes", s.UseFileTimes},
        {"cbEXE", s.cbEXE},
        {"cbImage", s.cbImage},
        {"cbMPEG", s.cbMPEG},
    };
    for (const auto& [name, on] : fields) {
        if (on) text += std::string(text.empty() ? "" : " ") + name;
    }
    return text;
}

TEST(ModeModel, SimplePatternFollowsTheTickedIncludeBoxes) {
    struct Row {
        bool size, date, time, attr;
        std::string pattern;
    };
    // The pattern lists tokens as NAME, SIZE, DATE, TIME, ATTR whatever order the boxes are set
    // in.
    const Row rows[] = {
        {false, false, false, false, "%NAME"},           {true, true, true, true, "%NAME %SIZE %DATE %TIME %ATTR"},
        {true, true, false, false, "%NAME %SIZE %DATE"}, {false, true, true, false, "%NAME %DATE %TIME"},
        {true, false, true, false, "%NAME %SIZE %TIME"},  // "Time" disabled, but ticked
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pattern);
        MainWindow w;
        // Time is ticked while Date is still on from start-up; the later Date setting only enables
        // or disables it, so in the last row Time stays ticked though disabled.
        w.mode.SetInclTime(row.time);
        w.mode.SetInclSize(row.size);
        w.mode.SetAttr(row.attr);
        w.mode.SetInclDate(row.date);
        // The Time box is enabled exactly when Date is ticked.
        EXPECT_EQ(row.date, w.mode.InclTimeEnabled());
        w.mode.PrepareRun();
        EXPECT_EQ(row.pattern, w.main.Settings().ActivePattern);
        EXPECT_EQ(row.pattern, w.mode.PatternText());
    }
}

TEST(ModeModel, SetAdvancedModeTakesTheAdvancedWindowOver) {
    struct Row {
        const char* name;
        std::string pattern;
        std::vector<PatternFormat> clicks;
        std::string qualifier;
        std::string derived;
    };
    const Row rows[] = {
        {"normal", "%NAME %SIZE", {}, "\"", "FixedColumns rbNormal"},
        {"HTML", "%NAME %SIZE", {F::HTML}, "\"", "rbHTML"},
        {"delimited without qualifier", "%NAME %SIZE", {F::Delimited}, "<none>", "FixedColumns rbSDV"},
        {"delimited with a double quote", "%NAME %SIZE", {F::Delimited}, "\"", "rbSDV"},
        {"back to normal", "%NAME %SIZE", {F::Delimited, F::Normal}, "\"", "FixedColumns rbNormal"},
        {"an MP3 token with the MPEG source off",
         "%NAME %MP3_TIT",
         {},
         "\"",
         "FixedColumns UseAutoComments rbNormal cbMPEG"},
        {"a product version", "%NAME %FILE_VER", {}, "\"", "FixedColumns UseAutoComments rbNormal cbEXE"},
        {"an IPTC token", "%IPTC_CAP %NAME", {}, "\"", "FixedColumns UseAutoComments rbNormal cbImage"},
        {"AutoComments", "%NAME %COMM", {}, "\"", "FixedColumns UseAutoComments rbNormal"},
        {"created and accessed times", "%NAME %CTIM %ATIM", {}, "\"", "FixedColumns rbNormal UseFileTimes"},
        {"tokens are looked for in their exact case", "%NAME %mp3_tit %file_ver", {}, "\"", "FixedColumns rbNormal"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MainWindow w;
        // All three sources start off, so any cbEXE, cbImage or cbMPEG in a row's expected string
        // comes from a token, as with the MP3 row.
        for (CommentSource s : {CommentSource::MPEG, CommentSource::EXE, CommentSource::Image}) {
            w.advanced.SetSource(s, false);
        }
        w.advanced.SetQualifier(row.qualifier);
        // Format, then pattern, then clicks: the last click decides the derived buttons, as "back
        // to normal" shows.
        w.advanced.SetCurrentFormat(kFormatNormal);
        w.advanced.PatternEdited(row.pattern);
        for (PatternFormat f : row.clicks)
            w.advanced.SelectFormat(f);
        w.mode.SetAdvancedMode();
        EXPECT_TRUE(w.mode.AdvancedMode());
        EXPECT_EQ(row.derived, Derived(w.main.Settings()));
        EXPECT_EQ(w.advanced.PatternText(), w.mode.PatternText());
    }

    // The Include boxes, the hidden files, the sources and the caption handling come along.
    MainWindow w;
    w.advanced.PatternEdited("%NAME %TIME %ATTR");
    w.advanced.SetHiddenFiles(true);
    w.advanced.SetSource(CommentSource::Zip, false);
    w.advanced.SetSource(CommentSource::URL, true);
    w.advanced.SetSource(CommentSource::LNK, true);
    w.advanced.SetLongCaption(0);
    w.advanced.SetMaxCaptionLength(55);
    w.mode.SetAdvancedMode();
    EXPECT_FALSE(w.mode.InclSize());
    EXPECT_FALSE(w.mode.InclDate());
    EXPECT_FALSE(w.mode.InclTimeEnabled());  // setting "Date" ran its click handler
    EXPECT_TRUE(w.mode.InclTime());
    EXPECT_TRUE(w.mode.Attr());
    EXPECT_TRUE(w.main.Settings().IncludeAllFiles);
    EXPECT_FALSE(w.main.Settings().cbZip);
    EXPECT_TRUE(w.main.Settings().cbHTML);
    EXPECT_TRUE(w.main.Settings().cbURL);
    EXPECT_TRUE(w.main.Settings().cbLNK);
    EXPECT_EQ(0, w.main.Settings().LongCaption);
    EXPECT_EQ(55, w.main.Settings().MaxCaptionLength);
}

TEST(ModeModel, AdvancedButtonShowsTheSimplePatternAndSwitchesOnOk) {
    MainWindow w;
    w.mode.SetInclTime(true);
    w.mode.SetAttr(true);
    // Turned off so the form can be seen to show this value and to hand its own back after OK.
    w.main.EditSettings([](ListSettings& s) { s.ListOptions.ResetCounter = false; });
    // An earlier session left the Advanced window with an HTML pattern.
    w.advanced.SetCurrentFormat(kFormatNormal);
    w.advanced.PatternEdited("%NUMB %NAME");
    // These leftovers give way to the simple pattern and the Normal format when the Advanced
    // button opens the form.
    w.advanced.SelectFormat(F::HTML);

    w.mode.btnAdvancedClick([&](TPatternForm& form) {
        EXPECT_EQ("%NAME %SIZE %DATE %TIME %ATTR", form.PatternText());
        EXPECT_TRUE(form.Ticked(Token::NAME));
        EXPECT_FALSE(form.Ticked(Token::NUMB));
        EXPECT_EQ(F::Normal, form.SelectedFormat());
        EXPECT_EQ(kFormatNormal, form.CurrentFormat());
        EXPECT_FALSE(form.ResetCounter());
        EXPECT_EQ("LONG FILENAME.EXT 10 800 30.06.2003 12:00:00 A", form.Preview());
        form.SetTicked(Token::TIME, false);
        form.SetResetCounter(true);
        form.SelectFormat(F::HTML);
        form.btnOKClick();
        return ModalResult::Ok;
    });
    EXPECT_TRUE(w.mode.AdvancedMode());
    EXPECT_TRUE(w.advanced.AdvancedMode());
    EXPECT_EQ("<tr><td>%NAME</td><td align=\"right\">%SIZE&nbsp;&nbsp;</td><td>%DATE</td><td>%ATTR</td></tr>",
              w.mode.PatternText());
    // cbMPEG comes from the MPEG source, on from start-up as the cancel test also shows; HTML
    // drops FixedColumns and rbNormal.
    EXPECT_EQ("rbHTML cbMPEG", Derived(w.main.Settings()));
    // The Include boxes follow the confirmed pattern, which has no %TIME.
    EXPECT_FALSE(w.mode.InclTime());
    EXPECT_TRUE(w.main.Settings().ListOptions.ResetCounter);
}

TEST(ModeModel, CancelInTheAdvancedWindowLeavesSimpleMode) {
    MainWindow w;
    // Created first so the form's pattern can be checked as empty after Cancel.
    w.mode.CreateAdvancedForm();
    w.mode.SetInclSize(false);
    w.mode.btnAdvancedClick([](TPatternForm& form) {
        form.SetTicked(Token::FILE_VER, true);
        form.btnCancelClick();
        return ModalResult::Cancel;
    });
    EXPECT_FALSE(w.mode.AdvancedMode());
    EXPECT_FALSE(w.mode.InclSize());
    EXPECT_TRUE(w.mode.InclDate());
    // The FILE_VER tick went with Cancel: no cbEXE or UseAutoComments.
    EXPECT_EQ("FixedColumns rbNormal cbMPEG", Derived(w.main.Settings()));
    EXPECT_EQ("", w.advanced.PatternText());  // as when it was created
    w.mode.PrepareRun();
    // Size was unticked and Date is on from start-up, which gives "%NAME %DATE".
    EXPECT_EQ("%NAME %DATE", w.main.Settings().ActivePattern);
}

TEST(ModeModel, SimpleButtonRunsTheSimplePatternWhateverTheAdvancedWindowShows) {
    MainWindow w;
    w.advanced.SetCurrentFormat(kFormatNormal);
    w.advanced.SetQualifier("<none>");
    w.advanced.PatternEdited("%NAME %SIZE");
    w.advanced.SelectFormat(F::Delimited);
    w.advanced.btnOKClick();
    w.mode.SetAdvancedMode();
    EXPECT_EQ("FixedColumns rbSDV cbMPEG", Derived(w.main.Settings()));

    w.mode.btnSimpleClick();
    EXPECT_FALSE(w.mode.AdvancedMode());
    EXPECT_FALSE(w.advanced.AdvancedMode());
    // The form keeps Delimited selected; FormatSDV below follows that choice, not the mode.
    EXPECT_EQ(F::Delimited, w.advanced.SelectedFormat());
    w.mode.PrepareRun();
    EXPECT_EQ("%NAME %SIZE", w.main.Settings().ActivePattern);  // "Date" followed the pattern
    EXPECT_EQ("FixedColumns rbNormal cbMPEG", Derived(w.main.Settings()));
    // Sizes follow the Advanced window's "Delimited list" button in both modes.
    EXPECT_TRUE(w.main.Settings().FormatSDV);
}

TEST(ModeModel, HandEditsRunAsTypedAndTheEditButtonTakesThemIn) {
    MainWindow w;
    w.advanced.PatternEdited("%NAME");
    w.mode.SetAdvancedMode();
    w.mode.SetPatternText("%NAME %FILE_VER");
    w.mode.PrepareRun();
    EXPECT_EQ("%NAME %FILE_VER", w.main.Settings().ActivePattern);
    // Not derived again from the edited text until the Advanced window is confirmed.
    EXPECT_EQ("FixedColumns rbNormal cbMPEG", Derived(w.main.Settings()));

    w.main.EditSettings([](ListSettings& s) { s.ListOptions.ResetCounter = false; });
    // Opened for editing, the form shows the typed text with its tokens ticked; OK then derives
    // UseAutoComments and cbEXE from %FILE_VER.
    w.mode.btnEditAdvancedClick([](TPatternForm& form) {
        EXPECT_EQ("%NAME %FILE_VER", form.PatternText());
        EXPECT_TRUE(form.Ticked(Token::FILE_VER));
        EXPECT_FALSE(form.ResetCounter());
        form.btnOKClick();
        return ModalResult::Ok;
    });
    EXPECT_EQ("FixedColumns UseAutoComments rbNormal cbEXE cbMPEG", Derived(w.main.Settings()));
    EXPECT_FALSE(w.main.Settings().ListOptions.ResetCounter);

    // A pattern shorter than five characters runs as "%NAME", and the box shows it.
    w.mode.SetPatternText("%SIZ");
    // "%SIZ" has four characters, so PrepareRun replaces it.
    w.mode.PrepareRun();
    EXPECT_EQ("%NAME", w.main.Settings().ActivePattern);
    EXPECT_EQ("%NAME", w.mode.PatternText());
}

// A store that holds the Advanced window's flag and pattern.
class FlagStore : public PatternFormStore {
  public:
    bool advancedMode = false;
    // Called by CreateAdvancedForm: the flag decides the starting mode, while digits, comment
    // length and the DescriptIon source reach ListSettings in either mode.
    void LoadAdvanced(TPatternForm& form) override {
        form.SetPatternText("%NAME %SIZE");
        form.SetAdvancedModeFlag(advancedMode);
        form.SetNumDigits(4);
        form.SetMaxLengthComment(40);
        form.SetSource(CommentSource::DescriptIon, true);
    }
    void SaveAdvanced(const TPatternForm&) override {}
};

TEST(ModeModel, StartUpAndProfilesFollowTheAdvancedWindowsFlag) {
    for (bool stored : {false, true}) {
        SCOPED_TRACE(stored);
        FlagStore store;
        store.advancedMode = stored;
        MainWindow w;
        // Set before CreateAdvancedForm, which loads from it.
        w.advanced.SetStore(&store);
        w.mode.CreateAdvancedForm();
        EXPECT_EQ(stored, w.mode.AdvancedMode());
        w.mode.PrepareRun();
        // Simple mode ignores the loaded "%NAME %SIZE" and builds from the default boxes, Size and
        // Date.
        EXPECT_EQ(stored ? "%NAME %SIZE" : "%NAME %SIZE %DATE", w.main.Settings().ActivePattern);
        // Read from the Advanced window's controls in either mode.
        EXPECT_EQ(4, w.main.Settings().NumDigits);
        EXPECT_EQ(40, w.main.Settings().MaxLengthComment);
        EXPECT_TRUE(w.main.Settings().cbDescript);

        w.advanced.SetAdvancedModeFlag(!stored);
        // FollowAdvancedFlag takes over a flag changed on the form after start-up.
        w.mode.FollowAdvancedFlag();
        EXPECT_EQ(!stored, w.mode.AdvancedMode());
    }
}

TEST(ModeModel, ViewsAreToldOfModeChanges) {
    MainWindow w;
    std::vector<ModeChange> changes;
    const Subscription subscription = w.mode.changed.Connect([&](ModeChange c) { changes.push_back(c); });
    w.advanced.PatternEdited("%NAME");
    w.mode.SetAdvancedMode();  // the boxes follow the pattern: told once
    EXPECT_EQ((std::vector<ModeChange>{ModeChange::Mode, ModeChange::Pattern, ModeChange::IncludeBoxes}), changes);

    // A box changed in the main window's settings directly is told too; an unchanged one is not.
    changes.clear();
    w.main.Set(&ListSettings::IncludeDate, true);
    w.main.Set(&ListSettings::IncludeDate, true);
    w.main.Set(&ListSettings::Levels, 7);
    // Only the first IncludeDate change is told; the repeat tells nothing, and Levels is not an
    // Include box.
    EXPECT_EQ(std::vector<ModeChange>{ModeChange::IncludeBoxes}, changes);
    // Ticking Date through the settings enables Time as the box's own click would.
    EXPECT_TRUE(w.mode.InclTimeEnabled());
}

}  // namespace
}  // namespace tabulo
