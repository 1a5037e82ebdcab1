/*
 * Keeps the Options tab's simple or advanced mode in step with the main window's settings and with
 * the Advanced window (TPatternForm). The model follows MainWindowState's `changed` signal. It
 * compares a snapshot of the mode and the four Include flags with the current settings and emits
 * Mode and/or IncludeBoxes. The pattern box text is held only here, and a change to it emits
 * Pattern. The button handlers prepare the Advanced window, show it through the caller's callback
 * and, on OK, take its pattern and choices into the settings in one edit. PrepareRun writes the
 * final pattern into the settings before a run.
 */
#include "app/ModeModel.h"

#include <tuple>

#include "engine/ListingRun.h"
#include "format/Tokens.h"

namespace tabulo {

// shown_ is taken before the subscription, so the first FollowMain compares against the real
// starting state. main_ is declared, and so initialized, before shown_. When SetSimpleMode clears
// a set AdvancedMode, views get a Mode notification.
ModeModel::ModeModel(MainWindowState& main, TPatternForm& advanced)
    : main_(main), advanced_(advanced), shown_(Current()) {
    mainChanged_ = main_.changed.Connect([this] { FollowMain(); });
    SetSimpleMode();
}

ModeModel::Shown ModeModel::Current() const {
    const ListSettings& s = Settings();
    return {s.AdvancedMode, s.IncludeDate, s.IncludeTime, s.IncludeSize, s.IncludeAttr};
}

// Called once per notification of the main window, so a batched edit gives at most one Mode and
// one IncludeBoxes notification. Ticking Date alone emits only IncludeBoxes, and changes to any
// other setting emit nothing.
void ModeModel::FollowMain() {
    const Shown before = shown_;
    shown_ = Current();
    if (shown_.advanced != before.advanced) Notify(ModeChange::Mode);
    const auto boxes = [](const Shown& s) { return std::tie(s.date, s.time, s.size, s.attr); };
    if (boxes(shown_) != boxes(before)) Notify(ModeChange::IncludeBoxes);
}

// An unchanged text emits nothing.
void ModeModel::SetPatternText(std::string text) {
    if (edPattern_ == text) return;
    edPattern_ = std::move(text);
    Notify(ModeChange::Pattern);
}

std::string ModeModel::MakePattern() const {
    const ListSettings& s = Settings();
    return tabulo::MakePattern(s.IncludeSize, s.IncludeDate, s.IncludeTime, s.IncludeAttr);
}

// Setting AdvancedMode first emits through main_ on its own, so views hear of the Mode change
// before the pattern and the choices arrive in the later edit.
void ModeModel::SetAdvancedMode() {
    main_.Set(&ListSettings::AdvancedMode, true);
    SetPatternText(advanced_.PatternText());
    // Case-sensitive tests on the pattern box, just after it took the Advanced window's pattern.
    const auto contains = [this](std::string_view text) { return edPattern_.find(text) != std::string::npos; };
    const bool file = contains("%FILE");
    const bool iptc = contains("%IPTC");
    const bool mp3 = contains("%MP3");
    // No checked button (or the hidden "Table", whose handler is Normal's) writes plain lines.
    const PatternFormat format = advanced_.SelectedFormat();
    const bool html = format == PatternFormat::HTML;
    const bool delimited = format == PatternFormat::Delimited;
    // For example, a Delimited format with a qualifier gives no fixed columns and keeps that
    // qualifier as TextQualifier, while Normal gives fixed columns and clears the qualifier.
    const bool normal = !html && !delimited;

    main_.EditSettings([&](ListSettings& s) {
        s.IncludeAllFiles = advanced_.HiddenFiles();
        // The line formatter reads these boxes of the main window.
        s.IncludeSize = advanced_.Ticked(Token::SIZE);
        s.IncludeDate = advanced_.Ticked(Token::DATE);
        s.IncludeTime = advanced_.Ticked(Token::TIME);
        s.IncludeAttr = advanced_.Ticked(Token::ATTR);

        s.FixedColumns = normal || (delimited && advanced_.Qualifier() == kNoQualifier);
        s.UseFileTimes = advanced_.Ticked(Token::CTIM) || advanced_.Ticked(Token::ATIM);
        s.rbNormal = normal;
        s.rbHTML = html;
        s.rbSDV = delimited;
        s.TextQualifier = delimited && advanced_.Qualifier() != kNoQualifier ? advanced_.Qualifier() : std::string();

        // A token found in the pattern turns its comment source on even when the Advanced window's
        // box is off: "%MP3" sets cbMPEG and UseAutoComments.
        s.cbEXE = advanced_.Source(CommentSource::EXE) || file;
        s.cbZip = advanced_.Source(CommentSource::Zip);
        s.cbHTML = advanced_.Source(CommentSource::HTML);
        s.cbImage = advanced_.Source(CommentSource::Image) || iptc;
        s.cbMPEG = advanced_.Source(CommentSource::MPEG) || mp3;
        s.cbURL = advanced_.Source(CommentSource::URL);
        s.cbLNK = advanced_.Source(CommentSource::LNK);
        s.UseAutoComments = advanced_.Ticked(Token::COMM) || file || iptc || mp3;
        s.LongCaption = advanced_.LongCaption();
        s.MaxCaptionLength = advanced_.MaxCaptionLength();
    });
}

// The Include boxes, IncludeAllFiles and the comment sources keep their values; only the mode and
// the format fields are reset.
void ModeModel::SetSimpleMode() {
    main_.EditSettings([](ListSettings& s) {
        s.AdvancedMode = false;
        s.FixedColumns = true;
        s.UseAutoComments = false;
        s.rbNormal = true;
        s.rbHTML = false;
        s.rbSDV = false;
        s.TextQualifier.clear();
    });
}

void ModeModel::btnAdvancedClick(const ShowAdvanced& show) {
    // Program changes with the guard off: each changed box edits the Advanced window's pattern,
    // which the simple pattern then replaces.
    const ListSettings& s = Settings();
    advanced_.SetHiddenFiles(s.IncludeAllFiles);
    advanced_.SetTicked(Token::SIZE, s.IncludeSize);
    advanced_.SetTicked(Token::DATE, s.IncludeDate);
    advanced_.SetTicked(Token::TIME, s.IncludeTime);
    advanced_.SetTicked(Token::NAME, true);
    advanced_.SetTicked(Token::ATTR, s.IncludeAttr);
    advanced_.SetResetCounter(s.ListOptions.ResetCounter);
    advanced_.SetPatternText(MakePattern());
    // The simple pattern is one of plain lines: every box, the format and the preview follow it,
    // so a format chosen next converts it from Normal.
    advanced_.ParseEdPattern();
    {
        TPatternForm::LoadScope guard(advanced_);
        advanced_.SelectFormat(PatternFormat::Normal);
    }
    advanced_.SetCurrentFormat(kFormatNormal);
    advanced_.rbFormatNormalClick();

    // On any result other than Ok the settings stay as they were, although the Advanced window
    // already holds the simple pattern.
    if (show(advanced_) == ModalResult::Ok) {
        SetAdvancedMode();
        TakeResetCounter();
    }
}

// The Advanced window starts from the pattern box as it stands, hand edits included.
void ModeModel::btnEditAdvancedClick(const ShowAdvanced& show) {
    advanced_.SetPatternText(edPattern_);
    advanced_.SetResetCounter(Settings().ListOptions.ResetCounter);
    advanced_.ParseEdPattern();
    if (show(advanced_) == ModalResult::Ok) {
        SetAdvancedMode();
        TakeResetCounter();
    }
}

void ModeModel::btnSimpleClick() {
    SetSimpleMode();
    advanced_.SetAdvancedModeFlag(false);
}

// After the window is created, its stored flag decides whether the main window switches to
// advanced mode; otherwise the current mode stays.
void ModeModel::CreateAdvancedForm() {
    advanced_.FormCreate();
    if (advanced_.AdvancedMode()) SetAdvancedMode();
}

void ModeModel::FollowAdvancedFlag() {
    if (advanced_.AdvancedMode())
        SetAdvancedMode();
    else
        SetSimpleMode();
}

// In advanced mode the typed pattern is used as it is; FixPattern may still replace it. For
// example, a simple mode with Size and Date ticked gives "%NAME %SIZE %DATE", and a two-character
// pattern becomes "%NAME".
void ModeModel::PrepareRun() {
    if (!AdvancedMode()) SetPatternText(MakePattern());
    main_.EditSettings([this](ListSettings& s) {
        s.ActivePattern = edPattern_;
        ListingRun::FixPattern(s);
        s.NumDigits = advanced_.NumDigits();
        s.MaxLengthComment = advanced_.MaxLengthComment();
        s.cbDescript = advanced_.Source(CommentSource::DescriptIon);
        s.FormatSDV = advanced_.SelectedFormat() == PatternFormat::Delimited;
    });
    // The pattern box is set to the fixed pattern, so it shows what the run will use.
    SetPatternText(Settings().ActivePattern);
}

void ModeModel::TakeResetCounter() {
    main_.EditSettings([this](ListSettings& s) { s.ListOptions.ResetCounter = advanced_.ResetCounter(); });
}

void ModeModel::Notify(ModeChange change) {
    changed.Emit(change);
}

}  // namespace tabulo
