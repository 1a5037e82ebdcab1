#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/ProgramWindows.h"

namespace tabulo {

// Setting assignments in command-line order: a listing setting's name (as SetListSetting knows
// it) or one of the choice names below, and its value.
using SettingAssignments = std::vector<std::pair<std::string, std::string>>;

// Names under which the pattern and format choices stand among the setting assignments, so they
// keep their place in command-line order; no listing setting is named so.
inline constexpr std::string_view kFormatChoice = "cli:format";        // normal, html or sdv
inline constexpr std::string_view kSeparatorChoice = "cli:separator";  // the delimited list's separator
inline constexpr std::string_view kQualifierChoice = "cli:qualifier";  // its text qualifier
inline constexpr std::string_view kRawPatternChoice = "cli:raw-pattern";

// Puts setting assignments into the program's windows as a user would make them there, and
// returns the settings of the run: assignments in order (the Include boxes through the mode
// model, the Advanced window's own controls into that window, every other listing setting into
// the main window's settings); then, when the run is in advanced mode, the pattern and format
// choices in the Advanced window; then the mode (a given pattern or a chosen HTML or delimited
// format means advanced mode; an explicit AdvancedMode has the last word) and the pattern fixed as
// the OK button fixes it. Explicit assignments of fields the models derive win over what the
// models derive. Throws TabuloError for an unknown setting or a bad value.
ListSettings ApplyCommandLine(const SettingAssignments& assignments, ProgramWindows& program);

}  // namespace tabulo
