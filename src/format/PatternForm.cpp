/*
 * Holds the state of the pattern editor in state_ and keeps the pattern text, its token boxes, its
 * format buttons and its preview in step with one another. Each setter clamps its input, returns
 * early when nothing changes, stores the value, reports the kind of change through Notify and may
 * then run the matching click handler. Box and format handlers rewrite the pattern through
 * WritePattern, and ParseEdPattern works the other way, ticking boxes and detecting the format
 * from the text. FormCreate loads, parses and takes a snapshot; btnOKClick saves, and
 * btnCancelClick brings the snapshot back.
 */
#include "format/PatternForm.h"

#include <algorithm>

namespace tabulo {

namespace {

// Group labels shared by the rows of kTokenBoxes.
constexpr std::string_view kFileinfo = "Include fileinfo";
constexpr std::string_view kFiletime = "Include filetime";
constexpr std::string_view kIptc = "IPTC-info";
constexpr std::string_view kMp3 = "MP3-info (ID3)";

// The order in which ParseEdPattern sets the boxes.
constexpr std::array<Token, kTokenCount> kParseOrder{
    Token::NAME,     Token::DATE,     Token::SIZE,     Token::TIME,     Token::ATTR,     Token::NUMB,
    Token::FNAM,     Token::PATH,     Token::FEXT,     Token::COMM,     Token::NDOS,     Token::DUSG,
    Token::ATIM,     Token::CTIM,     Token::IPTC_CAP, Token::IPTC_HDL, Token::IPTC_BYL, Token::IPTC_CRE,
    Token::IPTC_OBJ, Token::IPTC_DAT, Token::IPTC_COP, Token::IPTC_CIT, Token::IPTC_STA, Token::IPTC_COU,
    Token::MP3_TIT,  Token::MP3_ART,  Token::MP3_ALB,  Token::MP3_YER,  Token::MP3_COM,  Token::MP3_GEN,
    Token::MP3_TRK,  Token::FILE_VER, Token::FILE_NAM, Token::FILE_COM,
};

}  // namespace

// One row per token: its box name, its caption and its group. The rows are in display order, which
// differs from kParseOrder.
const std::array<TokenBoxInfo, kTokenCount> kTokenBoxes{{
    {Token::NAME, "cbInclNameExt", "Filename.Ext (%NAME)", kFileinfo},
    {Token::SIZE, "cbInclSize", "Size (%SIZE)", kFileinfo},
    {Token::DUSG, "cbInclDiskUsage", "Disk usage (%DUSG)", kFileinfo},
    {Token::DATE, "cbInclDate", "Date (%DATE)", kFiletime},
    {Token::TIME, "cbInclTime", "Time (%TIME)", kFiletime},
    {Token::ATTR, "cbAttr", "Attributes (%ATTR)", kFileinfo},
    {Token::NUMB, "cbNumber", "Number (%NUMB)", kFileinfo},
    {Token::FNAM, "cbInclName", "Filename (%FNAM)", kFileinfo},
    {Token::NDOS, "cbInclDosName", "DOS (8.3) filename (%NDOS)", kFileinfo},
    {Token::CTIM, "cbCreatedTime", "Created time and date (%CTIM)", kFiletime},
    {Token::ATIM, "cbAccessedTime", "Accessed time and date (%ATIM)", kFiletime},
    {Token::FEXT, "cbInclExtension", "Extension (%FEXT)", kFileinfo},
    {Token::PATH, "cbInclPath", "Path (%PATH)", kFileinfo},
    {Token::COMM, "cbAutoComments", "AutoComments (%COMM)", kFileinfo},
    {Token::FILE_VER, "cbFileVer", "Product version (%FILE_VER)", kFileinfo},
    {Token::FILE_NAM, "cbFileProdname", "Product name (%FILE_NAM)", kFileinfo},
    {Token::FILE_COM, "cbFileCompany", "Company name (%FILE_COM)", kFileinfo},
    {Token::MP3_TIT, "cbMP3_title", "Title (%MP3_TIT)", kMp3},
    {Token::MP3_ART, "cbMP3_artist", "Artist (%MP3_ART)", kMp3},
    {Token::MP3_ALB, "cbMP3_album", "Album (%MP3_ALB)", kMp3},
    {Token::MP3_YER, "cbMP3_year", "Year (%MP3_YER)", kMp3},
    {Token::MP3_COM, "cbMP3_comment", "Comment (%MP3_COM)", kMp3},
    {Token::MP3_GEN, "cbMP3_genre", "Genre (%MP3_GEN)", kMp3},
    {Token::MP3_TRK, "cbMP3_track", "Track# (%MP3_TRK)", kMp3},
    {Token::IPTC_CAP, "cbIPTC_caption", "Caption (%IPTC_CAP)", kIptc},
    {Token::IPTC_HDL, "cbIPTC_headline", "Headline (%IPTC_HDL)", kIptc},
    {Token::IPTC_BYL, "cbIPTC_byline", "Byline (%IPTC_BYL)", kIptc},
    {Token::IPTC_CRE, "cbIPTC_credit", "Credit (%IPTC_CRE)", kIptc},
    {Token::IPTC_OBJ, "cbIPTC_object", "Object (%IPTC_OBJ)", kIptc},
    {Token::IPTC_DAT, "cbIPTC_date", "Date (%IPTC_DAT)", kIptc},
    {Token::IPTC_CIT, "cbIPTC_city", "City (%IPTC_CIT)", kIptc},
    {Token::IPTC_STA, "cbIPTC_state", "State (%IPTC_STA)", kIptc},
    {Token::IPTC_COU, "cbIPTC_country", "Country (%IPTC_COU)", kIptc},
    {Token::IPTC_COP, "cbIPTC_copyright", "Copyright (%IPTC_COP)", kIptc},
}};

// One row per comment source, with its box name and caption; SetSource reads state_.sources at the
// enum's value.
const std::array<CommentSourceInfo, kCommentSourceCount> kCommentSources{{
    {CommentSource::Zip, "cbZipFiles", "Zip archives (*.zip)"},
    {CommentSource::HTML, "cbHTMLFiles", "Hypertext documents"},
    {CommentSource::MPEG, "cbMPEGfiles", "MPEG audio files (*.mpg *.mp2 *.mp3)"},
    {CommentSource::Image, "cbImageFiles", "Image files (*.tif *.jpg *.psd)"},
    {CommentSource::EXE, "cbEXEfiles", "EXE and DLL files"},
    {CommentSource::DescriptIon, "cbDescriptIon", "Read descript.ion"},
    {CommentSource::URL, "cbURLfiles", "Favorites (*.url)"},
    {CommentSource::LNK, "cbLNKFiles", "Shortcuts (*.lnk)"},
}};

// Ready-made patterns; a `\\` in the source text is one backslash in the pattern.
const std::array<std::string_view, 13> kPredefinedPatterns{
    "%NUMB. %NAME %SIZE %DATE",
    "%NUMB. %NAME",
    "%NAME %SIZE %DATE",
    "%PATH%NAME",
    "COPY %NAME A:",
    "%NAME;%SIZE;%DATE",
    "<tr><td>%NAME</td><td>%SIZE</td><td>%DATE</td></tr>",
    "%NAME %SIZE %DATE %FILE_NAM %FILE_VER",
    "<tr><td><a href=\"%PATH\\%NAME\">%COMM</a></td></tr>",
    "<tr><td><a href=\"%NAME\">%COMM</a></td></tr>",
    "%MP3_TIT %MP3_ART %MP3_ALB",
    "%NAME -- %IPTC_DAT: %IPTC_HDL -- %IPTC_CRE",
    "%NAME %FILE_NAM %FILE_VER",
};

// The separator joins fields in delimited patterns; SeparatorOf picks it from the chosen index,
// with separatorText for the free-text choice.
std::string TPatternForm::getSeparator() const {
    return SeparatorOf(state_.separatorIndex, state_.separatorText);
}

// --- Changes ---

void TPatternForm::SetTicked(Token token, bool ticked) {
    // The equality check ends the mutual calls between boxes: cbAutoComments2Click ticks COMM,
    // FieldBoxClick reaches SetAutoComments2, and that returns because the value already matches.
    if (Ticked(token) == ticked) return;
    TickedRef(token) = ticked;
    Notify(PatternFormChange::Boxes);
    // Runs after Notify, so listeners see the new tick before the pattern text is toggled to
    // match.
    FieldBoxClick(token);
}

void TPatternForm::SetAutoComments2(bool ticked) {
    if (state_.autoComments2 == ticked) return;
    state_.autoComments2 = ticked;
    Notify(PatternFormChange::Boxes);
    // Mirrors the second AutoComments box into the COMM box.
    cbAutoComments2Click();
}

void TPatternForm::SetHiddenFiles(bool ticked) {
    if (state_.hiddenFiles == ticked) return;
    state_.hiddenFiles = ticked;
    Notify(PatternFormChange::Boxes);
}

void TPatternForm::SetResetCounter(bool ticked) {
    if (state_.resetCounter == ticked) return;
    state_.resetCounter = ticked;
    Notify(PatternFormChange::Boxes);
}

void TPatternForm::SetNumDigits(int digits) {
    // The value is compared after clamping, so 12 becomes 9 and changes nothing when 9 is already
    // set; 0 becomes 1.
    digits = std::clamp(digits, 1, 9);
    if (state_.numDigits == digits) return;
    state_.numDigits = digits;
    Notify(PatternFormChange::Boxes);
    NumDigitsChange();
}

void TPatternForm::SetSource(CommentSource source, bool ticked) {
    // A reference, so the assignment below writes straight into state_.sources.
    bool& box = state_.sources[static_cast<std::size_t>(source)];
    if (box == ticked) return;
    box = ticked;
    Notify(PatternFormChange::Boxes);
}

void TPatternForm::SetMaxLengthComment(int length) {
    // Limited to 8..255; for example, 300 is stored as 255.
    length = std::clamp(length, 8, 255);
    if (state_.maxLengthComment == length) return;
    state_.maxLengthComment = length;
    Notify(PatternFormChange::Boxes);
}

void TPatternForm::SetLongCaption(int index) {
    // Only -1, 0, 1 and 2 are kept; anything outside is moved to the nearer end.
    index = std::clamp(index, -1, 2);
    if (state_.longCaption == index) return;
    state_.longCaption = index;
    Notify(PatternFormChange::Boxes);
}

void TPatternForm::SetMaxCaptionLength(int length) {
    length = std::clamp(length, 8, 255);
    if (state_.maxCaptionLength == length) return;
    state_.maxCaptionLength = length;
    Notify(PatternFormChange::Boxes);
}

// Normal and Table share the normal handler; None only records the choice and notifies.
void TPatternForm::SelectFormat(PatternFormat format) {
    if (state_.format == format) return;
    state_.format = format;
    Notify(PatternFormChange::Format);
    switch (format) {
        case PatternFormat::Normal:
        case PatternFormat::Table:
            rbFormatNormalClick();
            break;
        case PatternFormat::HTML:
            rbFormatHTMLClick();
            break;
        case PatternFormat::Delimited:
            rbFormatSDVClick();
            break;
        case PatternFormat::None:
            break;
    }
}

void TPatternForm::SetFormatButton(PatternFormat format, bool checked) {
    // Unchecking a button clears the format only when that button is the current one, so
    // unchecking another button leaves the choice as it is.
    if (checked) {
        SelectFormat(format);
    } else if (state_.format == format && format != PatternFormat::None) {
        state_.format = PatternFormat::None;
        Notify(PatternFormChange::Format);
    }
}

void TPatternForm::SetSeparatorIndex(int index) {
    // Any index is limited to the range from kSeparatorNone to kSeparatorOther.
    index = std::clamp(index, kSeparatorNone, kSeparatorOther);
    if (state_.separatorIndex == index) return;
    state_.separatorIndex = index;
    Notify(PatternFormChange::Format);
    // Selecting an item is a click on the group; clearing the selection is not.
    if (index != kSeparatorNone) rbFormatSDVClick();
}

void TPatternForm::SetSeparatorText(std::string text) {
    if (state_.separatorText == text) return;
    state_.separatorText = std::move(text);
    Notify(PatternFormChange::Format);
    // Reconverts the pattern so that its joints use the new text.
    rbFormatSDVClick();
}

void TPatternForm::SetQualifier(std::string text) {
    if (state_.qualifier == text) return;
    state_.qualifier = std::move(text);
    Notify(PatternFormChange::Format);
}

// Writes the text without reparsing, so the boxes keep their ticks, unlike PatternEdited.
void TPatternForm::SetPatternText(std::string text) {
    WritePattern(std::move(text));
}

void TPatternForm::PatternEdited(std::string text) {
    // Same text means no reparse, which keeps edits from resetting boxes and format.
    if (state_.pattern == text) return;
    WritePattern(std::move(text));
    ParseEdPattern();
}

void TPatternForm::SetCurrentFormat(int code) {
    if (state_.currentFormat == code) return;
    state_.currentFormat = code;
    Notify(PatternFormChange::Format);
}

void TPatternForm::SetAdvancedModeFlag(bool on) {
    if (state_.advancedMode == on) return;
    state_.advancedMode = on;
    Notify(PatternFormChange::AdvancedMode);
}

// --- Handlers ---

void TPatternForm::ToggleToken(std::string_view token, bool ticked) {
    // ToggleTokenText adds or removes the token in the form that the current format, separator and
    // qualifier call for.
    WritePattern(ToggleTokenText(state_.pattern, token, ticked, state_.format, getSeparator(), state_.qualifier));
    RefreshPreview();
}

void TPatternForm::ParseEdPattern() {
    {
        // The guard lasts only while the boxes and format are set, so the preview is refreshed
        // once, after it ends.
        LoadScope guard(*this);
        const std::string& p = state_.pattern;
        // A box is ticked when its token text appears anywhere in the pattern, as a plain
        // substring.
        for (Token t : kParseOrder)
            SetTicked(t, p.find(TokenText(t)) != std::string::npos);
        // Keeps the second AutoComments box equal to COMM, then enables the comment sources to
        // match.
        SetAutoComments2(Ticked(Token::COMM));
        EnableAutoComments();
        // Detection moves the buttons and the separator only; the text and currentFormat stay.
        if (!p.empty() && state_.format != PatternFormat::Table) {
            const DetectedFormat detected = DetectFormat(p, state_.qualifier);
            SelectFormat(detected.format);
            // A detected format without a separator leaves the current separator choice unchanged.
            if (detected.separatorIndex != kSeparatorNone) SetSeparatorIndex(detected.separatorIndex);
        }
    }
    RefreshPreview();
}

std::string TPatternForm::ParseLine(std::string_view pattern) const {
    // Without options_, sizes are not shown in KB and names keep their case.
    const bool kb = options_ && options_->SizesAsKB();
    const bool lower = options_ && options_->LowerCase();
    return PreviewLine(pattern, kb, lower, state_.numDigits);
}

void TPatternForm::EnableAutoComments() {
    // The comment-source boxes are enabled exactly when COMM is ticked.
    const bool on = Ticked(Token::COMM);
    if (state_.commentSourcesEnabled == on) return;
    state_.commentSourcesEnabled = on;
    Notify(PatternFormChange::Enabled);
}

void TPatternForm::rbFormatNormalClick() {
    if (inUpdate_) return;
    // Converts from whatever format the text is in now, then records normal as that format, so the
    // next conversion starts from it.
    WritePattern(ConvertToNormal(state_.pattern, state_.currentFormat));
    SetCurrentFormat(kFormatNormal);
    state_.separatorControlsEnabled = false;
    Notify(PatternFormChange::Enabled);
    RefreshPreview();
}

void TPatternForm::rbFormatHTMLClick() {
    if (inUpdate_) return;
    // Converts only when the text is not already HTML, so repeated clicks do not convert it again.
    if (state_.currentFormat != kFormatHTML) {
        WritePattern(ConvertToHTML(state_.pattern, state_.currentFormat, getSeparator()));
        SetCurrentFormat(kFormatHTML);
    }
    state_.separatorControlsEnabled = false;
    Notify(PatternFormChange::Enabled);
    RefreshPreview();
}

void TPatternForm::rbFormatSDVClick() {
    if (inUpdate_) return;
    WritePattern(
        ConvertToDelimited(state_.pattern, state_.currentFormat, getSeparator(), state_.qualifier, state_.lastJoint));
    SetCurrentFormat(kFormatDelimited);
    state_.separatorControlsEnabled = true;
    Notify(PatternFormChange::Enabled);
    // Selecting Semicolon is a click on the group: this handler runs again and puts the
    // Semicolon joint where the empty one stands.
    if (state_.separatorIndex == kSeparatorNone) SetSeparatorIndex(kSeparatorSemicolon);
    RefreshPreview();
}

void TPatternForm::NumDigitsChange() {
    RefreshPreview();
}

void TPatternForm::FieldBoxClick(Token token) {
    // The pattern text changes only outside updates, but the handlers below always run, so the
    // dependent controls follow the boxes while loading too.
    if (!inUpdate_) ToggleToken(TokenText(token), Ticked(token));
    switch (token) {
        case Token::NUMB:
            cbNumberClick();
            break;
        case Token::COMM:
            cbAutoCommentsClick();
            break;
        case Token::IPTC_CAP:
            cbIPTC_captionClick();
            break;
        default:
            break;
    }
}

void TPatternForm::cbNumberClick() {
    const bool on = Ticked(Token::NUMB);
    // The number controls are enabled exactly when NUMB is ticked.
    if (state_.numberControlsEnabled == on) return;
    state_.numberControlsEnabled = on;
    Notify(PatternFormChange::Enabled);
}

void TPatternForm::cbAutoCommentsClick() {
    SetAutoComments2(Ticked(Token::COMM));
    EnableAutoComments();
}

void TPatternForm::cbAutoComments2Click() {
    // Copies the second box into COMM; the equality checks in the setters stop the loop back
    // through cbAutoCommentsClick.
    SetTicked(Token::COMM, state_.autoComments2);
    EnableAutoComments();
}

void TPatternForm::cbIPTC_captionClick() {
    const bool on = Ticked(Token::IPTC_CAP);
    // The long-caption controls follow the IPTC caption box.
    if (state_.longCaptionEnabled == on) return;
    state_.longCaptionEnabled = on;
    Notify(PatternFormChange::Enabled);
}

// --- Life cycle ---

void TPatternForm::FormCreate() {
    // Without a store, the form starts from the state it already holds.
    if (store_) {
        LoadScope guard(*this);
        store_->LoadAdvanced(*this);
    }
    // Parsing after loading makes the boxes match the loaded pattern; the snapshot is what Cancel
    // returns to.
    ParseEdPattern();
    TakeSnapshot();
}

void TPatternForm::btnOKClick() {
    // Snapshot before saving, so a later Cancel keeps what OK accepted.
    SetAdvancedModeFlag(true);
    TakeSnapshot();
    if (store_) store_->SaveAdvanced(*this);
}

void TPatternForm::btnCancelClick() {
    {
        LoadScope guard(*this);
        // Assigning the whole state bypasses the setters, so every kind of change is announced
        // below to let listeners redraw.
        state_ = snapshot_;
        using C = PatternFormChange;
        for (C change : {C::Pattern, C::Boxes, C::Format, C::Enabled, C::AdvancedMode}) {
            Notify(change);
        }
        // Loading from the store after the snapshot lets stored values override it.
        if (store_) store_->LoadAdvanced(*this);
    }
    RefreshPreview();
}

// --- Notifications ---

void TPatternForm::WritePattern(std::string text) {
    // WritePattern is the single path that sends the Pattern notification, and only for a real
    // change.
    if (state_.pattern == text) return;
    state_.pattern = std::move(text);
    Notify(PatternFormChange::Pattern);
}

void TPatternForm::RefreshPreview() {
    std::string preview = ParseLine(state_.pattern);
    // Notifies only when the preview text actually differs.
    if (state_.preview == preview) return;
    state_.preview = std::move(preview);
    Notify(PatternFormChange::Preview);
}

void TPatternForm::Notify(PatternFormChange change) {
    // Listeners connected to `changed` receive each change kind in the order the setters emit it.
    changed.Emit(change);
}

}  // namespace tabulo
