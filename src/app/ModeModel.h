#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/MainWindowState.h"
#include "format/PatternForm.h"
#include "platform/Signal.h"

namespace tabulo {

// What a notification of the mode model says has changed.
enum class ModeChange { Mode, IncludeBoxes, Pattern };

// The main window's two ways of saying what a line shows (its "Options" tab). In simple mode the
// four "Include" boxes make the pattern at every run; in advanced mode the pattern box holds the
// Advanced window's pattern (hand edits included) and the Advanced window's choices are taken
// over into the settings. The Include boxes are the settings' IncludeDate, IncludeTime,
// IncludeSize and IncludeAttr; the mode is their AdvancedMode. Views show the Include box
// (GroupBox1) in simple mode and the pattern box (GroupBox2) in advanced mode.
//
// The boxes and the mode live in the main window's settings: `changed` tells of every change of
// them, also one made directly through MainWindowState, so a view of the Options tab needs only
// this signal.
class ModeModel {
  public:
    // Shows the Advanced window modally and tells how it was closed. The window's own OK and
    // Cancel handlers (TPatternForm::btnOKClick, btnCancelClick) run inside, as its buttons do.
    using ShowAdvanced = std::function<ModalResult(TPatternForm&)>;

    // Starts in simple mode, as the main window does when it is created.
    ModeModel(MainWindowState& main, TPatternForm& advanced);
    ModeModel(const ModeModel&) = delete;
    ModeModel& operator=(const ModeModel&) = delete;

    bool AdvancedMode() const { return Settings().AdvancedMode; }

    // The Include boxes. "Time" is enabled exactly when "Date" is ticked; its tick stays as it is.
    bool InclDate() const { return Settings().IncludeDate; }
    bool InclTime() const { return Settings().IncludeTime; }
    bool InclTimeEnabled() const { return main_.TimeEnabled(); }
    bool InclSize() const { return Settings().IncludeSize; }
    bool Attr() const { return Settings().IncludeAttr; }
    void SetInclDate(bool ticked) { main_.Set(&ListSettings::IncludeDate, ticked); }
    void SetInclTime(bool ticked) { main_.Set(&ListSettings::IncludeTime, ticked); }
    void SetInclSize(bool ticked) { main_.Set(&ListSettings::IncludeSize, ticked); }
    void SetAttr(bool ticked) { main_.Set(&ListSettings::IncludeAttr, ticked); }

    // The pattern box edPattern (advanced mode); a hand edit is used by the next run as typed.
    const std::string& PatternText() const { return edPattern_; }
    void SetPatternText(std::string text);

    // The simple-mode pattern: "%NAME", then " %SIZE", " %DATE", " %TIME", " %ATTR" for the
    // ticked boxes (ticked counts, enabled or not).
    std::string MakePattern() const;

    // Shows the pattern box and takes the Advanced window's pattern and choices over into the
    // settings, once, at this moment.
    void SetAdvancedMode();
    // Shows the Include box and resets the format fields; the Advanced window is not touched.
    void SetSimpleMode();

    // "&Advanced" (simple mode): brings the Advanced window into line with the Include boxes and
    // the simple pattern, shows it, and on OK switches to advanced mode.
    void btnAdvancedClick(const ShowAdvanced& show);
    // "&Edit" (advanced mode): the Advanced window takes the pattern box's text, derives its boxes
    // from it, is shown, and on OK its state is taken over again.
    void btnEditAdvancedClick(const ShowAdvanced& show);
    // "&Simple": simple mode, and the Advanced window's advanced-mode flag is cleared in memory.
    void btnSimpleClick();

    // Start-up: the Advanced window is created (loads its stored state) and, when its stored
    // flag says so, puts the main window into advanced mode.
    void CreateAdvancedForm();
    // After a profile is loaded and the Advanced window has derived its boxes: the mode follows
    // the Advanced window's flag.
    void FollowAdvancedFlag();

    // The pattern of a run, fixed as the OK button does: simple mode makes it with MakePattern,
    // a pattern shorter than 5 characters becomes "%NAME"; the pattern box shows the result.
    // Also takes the values a run reads from the Advanced window's controls in both modes:
    // NumDigits, MaxLengthComment, cbDescript and FormatSDV.
    void PrepareRun();

    // Emitted after each change, saying which part changed.
    Signal<ModeChange> changed;

  private:
    // What views were last told of the main window's settings.
    struct Shown {
        bool advanced, date, time, size, attr;
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    const ListSettings& Settings() const { return main_.Settings(); }
    Shown Current() const;
    // Tells views of a change of the mode or of the Include boxes in the main window's settings.
    void FollowMain();
    void TakeResetCounter();
    void Notify(ModeChange change);

    MainWindowState& main_;
    TPatternForm& advanced_;
    std::string edPattern_;
    Shown shown_;
    Subscription mainChanged_;
};

}  // namespace tabulo
