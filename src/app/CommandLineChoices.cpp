#include "app/CommandLineChoices.h"

#include <optional>

#include "engine/SettingFields.h"
#include "format/PatternText.h"
#include "format/Tokens.h"
#include "platform/TabuloError.h"

namespace tabulo {

namespace {

// The pattern and format choices of this command line, gathered in command-line order; a later
// choice replaces an earlier one.
struct FormatChoices {
    std::optional<std::string> pattern;   // a given pattern
    bool raw = false;                     // given by --raw-pattern: never converted
    std::optional<PatternFormat> format;  // a chosen format; none: the format in force stays
    bool convert = false;                 // chosen by --format: the pattern is converted to it
    std::optional<int> separatorIndex;
    std::string separatorText;
    std::optional<std::string> qualifier;
    std::optional<bool> advancedMode;  // --set AdvancedMode
};

PatternFormat FormatNamed(const std::string& name) {
    if (name == "normal") return PatternFormat::Normal;
    if (name == "html") return PatternFormat::HTML;
    if (name == "sdv") return PatternFormat::Delimited;
    throw TabuloError("bad value '" + name + "' for --format: expected normal, html or sdv");
}

PatternFormat FormatOf(const ListSettings& settings) {
    if (settings.rbHTML) return PatternFormat::HTML;
    if (settings.rbSDV) return PatternFormat::Delimited;
    return PatternFormat::Normal;
}

void ChooseSeparator(FormatChoices& choices, const std::string& value) {
    choices.separatorText.clear();
    if (value == "semicolon" || value == ";")
        choices.separatorIndex = kSeparatorSemicolon;
    else if (value == "comma" || value == ",")
        choices.separatorIndex = kSeparatorComma;
    else if (value == "space" || value == " ")
        choices.separatorIndex = kSeparatorSpace;
    else {
        choices.separatorIndex = kSeparatorOther;
        choices.separatorText = value == "tab" ? "\t" : value;
    }
}

// Fields that the pattern and mode models write; an explicit --set of one of them has the last
// word over what the models derive.
bool IsModelField(std::string_view field) {
    for (std::string_view name : {"FixedColumns", "UseAutoComments", "UseFileTimes", "cbEXE", "cbImage", "cbMPEG",
                                  "FormatSDV", "IncludeDate", "IncludeTime", "IncludeSize", "IncludeAttr"}) {
        if (field == name) return true;
    }
    return false;
}

// The main window's Include boxes, set through the mode model as a click sets them.
struct IncludeBox {
    std::string_view field;
    bool ListSettings::*member;
    void (ModeModel::*set)(bool);
};
constexpr IncludeBox kIncludeBoxes[] = {
    {"IncludeDate", &ListSettings::IncludeDate, &ModeModel::SetInclDate},
    {"IncludeTime", &ListSettings::IncludeTime, &ModeModel::SetInclTime},
    {"IncludeSize", &ListSettings::IncludeSize, &ModeModel::SetInclSize},
    {"IncludeAttr", &ListSettings::IncludeAttr, &ModeModel::SetAttr},
};

// The listing settings that are controls of the Advanced window: the window takes the value, so
// it is in force in advanced mode too and is stored with the window.
struct AdvancedControl {
    std::string_view field;
    void (*set)(TPatternForm&, const ListSettings&);
};
constexpr AdvancedControl kAdvancedControls[] = {
    {"IncludeAllFiles", [](TPatternForm& f, const ListSettings& s) { f.SetHiddenFiles(s.IncludeAllFiles); }},
    {"cbZip", [](TPatternForm& f, const ListSettings& s) { f.SetSource(CommentSource::Zip, s.cbZip); }},
    {"cbHTML", [](TPatternForm& f, const ListSettings& s) { f.SetSource(CommentSource::HTML, s.cbHTML); }},
    {"cbMPEG", [](TPatternForm& f, const ListSettings& s) { f.SetSource(CommentSource::MPEG, s.cbMPEG); }},
    {"cbImage", [](TPatternForm& f, const ListSettings& s) { f.SetSource(CommentSource::Image, s.cbImage); }},
    {"cbEXE", [](TPatternForm& f, const ListSettings& s) { f.SetSource(CommentSource::EXE, s.cbEXE); }},
    {"cbDescript",
     [](TPatternForm& f, const ListSettings& s) { f.SetSource(CommentSource::DescriptIon, s.cbDescript); }},
    {"cbURL", [](TPatternForm& f, const ListSettings& s) { f.SetSource(CommentSource::URL, s.cbURL); }},
    {"cbLNK", [](TPatternForm& f, const ListSettings& s) { f.SetSource(CommentSource::LNK, s.cbLNK); }},
    {"NumDigits", [](TPatternForm& f, const ListSettings& s) { f.SetNumDigits(s.NumDigits); }},
    {"MaxLengthComment", [](TPatternForm& f, const ListSettings& s) { f.SetMaxLengthComment(s.MaxLengthComment); }},
    {"LongCaption", [](TPatternForm& f, const ListSettings& s) { f.SetLongCaption(s.LongCaption); }},
    {"MaxCaptionLength", [](TPatternForm& f, const ListSettings& s) { f.SetMaxCaptionLength(s.MaxCaptionLength); }},
};

// One --set NAME=VALUE (or an option standing for one) applied to the windows: the pattern, the
// format buttons and the mode are gathered as choices; the Include boxes go through the mode
// model; the Advanced window's controls take their value; everything else is a listing setting.
void AssignSetting(ProgramWindows& program, const std::string& name, const std::string& value, FormatChoices& choices,
                   std::vector<std::pair<std::string, std::string>>& kept) {
    ListSettings assigned = program.main.Settings();
    SetListSetting(assigned, name, value);  // throws for an unknown name or a bad value
    const std::string_view field = FindSettingField(name)->name;
    if (IsModelField(field)) kept.emplace_back(name, value);
    if (field == "ActivePattern") {
        choices.pattern = value;
        choices.raw = false;
        return;
    }
    if (field == "AdvancedMode") {
        choices.advancedMode = assigned.AdvancedMode;
        return;
    }
    if (field == "rbNormal" || field == "rbHTML" || field == "rbSDV") {
        // A format set by name is taken as it is, without converting the pattern. The flags work
        // as radio buttons, in command-line order: one set on is the choice; one set off leaves
        // the choice made before it (or the stored one), unless it was that one.
        const PatternFormat named = field == "rbHTML"  ? PatternFormat::HTML
                                    : field == "rbSDV" ? PatternFormat::Delimited
                                                       : PatternFormat::Normal;
        bool on = false;
        ParseFlag(value, on);  // a valid flag: SetListSetting took it
        const PatternFormat before = choices.format.value_or(FormatOf(program.main.Settings()));
        choices.format = on ? named : before == named ? PatternFormat::Normal : before;
        choices.convert = false;
        return;
    }
    for (const IncludeBox& box : kIncludeBoxes) {
        if (field == box.field) {
            (program.mode.*box.set)(assigned.*box.member);
            return;
        }
    }
    program.main.SetSettings(std::move(assigned));
    for (const AdvancedControl& control : kAdvancedControls) {
        if (field == control.field) control.set(program.advanced, program.main.Settings());
    }
}

// The joint between the fields of a delimited pattern made with this separator and qualifier.
JointMemory JointOf(std::string_view separator, const std::string& qualifier) {
    const std::string q = qualifier == kNoQualifier ? std::string() : qualifier;
    return {q + std::string(separator) + q, q};
}

// The pattern and format choices made in the Advanced window that will be in force. A given
// pattern (or `simplePattern`, when simple mode is left) is typed in, so the boxes follow it, and
// converts as plain lines do; the format in force stays unless one is chosen. --format converts
// the pattern as the "Format output" page does; a separator or qualifier given for a stored
// delimited pattern rewrites its joints.
void ApplyFormatChoices(TPatternForm& form, const FormatChoices& choices, std::optional<std::string> simplePattern) {
    const PatternFormat formatInForce = simplePattern ? PatternFormat::Normal : form.SelectedFormat();
    const JointMemory storedJoint = JointOf(form.getSeparator(), form.Qualifier());
    const bool typed = choices.pattern || simplePattern;
    if (typed) {
        form.SetPatternText(choices.pattern ? *choices.pattern : *simplePattern);
        // The boxes and the format buttons follow the text, as when it is typed; a text that
        // already has the chosen format's look (cells, separators) is therefore not converted.
        form.ParseEdPattern();
    }
    const bool convert = choices.format && choices.convert && !choices.raw;
    {
        TPatternForm::LoadScope guard(form);
        if (typed) {
            form.SetCurrentFormat(kFormatNormal);
            if (!choices.format) form.SelectFormat(formatInForce);
        }
        if (choices.separatorIndex) {
            form.SetSeparatorText(choices.separatorText);
            form.SetSeparatorIndex(*choices.separatorIndex);
        }
        if (choices.qualifier) form.SetQualifier(*choices.qualifier);
        if (choices.format && !convert) form.SelectFormat(*choices.format);
    }
    if (convert && form.SelectedFormat() != *choices.format) {
        form.SelectFormat(*choices.format);
        return;
    }
    if (!typed && (choices.separatorIndex || choices.qualifier) && form.SelectedFormat() == PatternFormat::Delimited &&
        form.CurrentFormat() == kFormatDelimited) {
        JointMemory last = storedJoint;
        std::string pattern =
            ConvertToDelimited(form.PatternText(), kFormatDelimited, form.getSeparator(), form.Qualifier(), last);
        TPatternForm::LoadScope guard(form);
        form.SetPatternText(std::move(pattern));
    }
}

}  // namespace

ListSettings ApplyCommandLine(const SettingAssignments& assignments, ProgramWindows& program) {
    FormatChoices choices;
    std::vector<std::pair<std::string, std::string>> kept;
    for (const auto& [name, value] : assignments) {
        if (name == kFormatChoice) {
            choices.format = FormatNamed(value);
            choices.convert = true;
        } else if (name == kSeparatorChoice) {
            ChooseSeparator(choices, value);
        } else if (name == kQualifierChoice) {
            choices.qualifier = value == "none" ? std::string(kNoQualifier) : value;
        } else if (name == kRawPatternChoice) {
            choices.pattern = value;
            choices.raw = true;
        } else {
            AssignSetting(program, name, value, choices, kept);
        }
    }

    ModeModel& mode = program.mode;
    const bool storedAdvanced = mode.AdvancedMode();
    const bool formatSwitches = choices.format && *choices.format != PatternFormat::Normal;
    const bool advanced = choices.advancedMode.value_or(storedAdvanced || choices.pattern || formatSwitches);
    if (advanced) {
        // Switching from simple mode starts from the simple pattern, as "&Advanced" does, unless
        // advanced mode was asked for by name: then the Advanced window comes back as it stands.
        const bool formInForce = choices.advancedMode.value_or(storedAdvanced);
        ApplyFormatChoices(program.advanced, choices, formInForce ? std::nullopt : std::optional(mode.MakePattern()));
        program.advanced.SetAdvancedModeFlag(true);
        mode.SetAdvancedMode();
    } else if (storedAdvanced || program.advanced.AdvancedMode()) {
        mode.btnSimpleClick();
    }
    mode.PrepareRun();
    program.main.EditSettings([&kept](ListSettings& settings) {
        for (const auto& [name, value] : kept)
            SetListSetting(settings, name, value);
    });
    return program.main.Settings();
}

}  // namespace tabulo
