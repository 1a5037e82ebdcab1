/*
 * Builds the table that binds each value of the main settings group to a setter and a getter of
 * MainWindowState, and implements the state's setters and its reading and saving. Each row holds a
 * name, kind, default, read order and write order; rows tagged kReadRegFont are read by
 * ReadRegFont, which passes that index, while ReadReg passes kReadReg. Every setter compares
 * before it assigns, so only a real change reaches Changed. A Batch on the stack holds the signal
 * back until the outermost batch ends, so a setter that touches several fields, or a whole read,
 * emits `changed` once.
 */
#include "app/MainWindowState.h"

#include <algorithm>
#include <iterator>

#include "settings/ExclusionLists.h"
#include "settings/SettingsKey.h"

namespace tabulo {

namespace {

using M = MainWindowState;

// Reader index that ReadReg passes to ReadSettings.
constexpr int kReadReg = 0;
// Reader index that ReadRegFont passes to LoadGroup; the four font rows carry it as their last
// field.
constexpr int kReadRegFont = 1;

// Maps a sort combo item to its criterion: item 2 is Date. SetSortIndex and SortIndex both
// translate through this order, so reordering it changes what stored indexes mean.
constexpr SortCriterion kSortItems[] = {SortCriterion::Name, SortCriterion::Size, SortCriterion::Date,
                                        SortCriterion::Extension};

// A yes/no value of the run settings.
Setting<M> Flag(std::string_view name, int defaultValue, int readOrder, int writeOrder, bool ListSettings::*m) {
    // Any nonzero stored integer reads as true, and the getter writes 1 or 0.
    return {name,
            SettingKind::YesNo,
            std::int32_t{defaultValue},
            readOrder,
            writeOrder,
            [m](M& w, const SettingValue& v) { w.Set(m, v.integer != 0); },
            [m](const M& w) {
                return SettingValue{w.Settings().*m ? 1 : 0, {}};
            }};
}

// A spin box of the run settings: the value is clamped into its range.
Setting<M> Spin(std::string_view name, int defaultValue, int readOrder, int writeOrder, int ListSettings::*m, int low,
                int high) {
    // Only read values are clamped: a stored MaxLength of 4 with the range 8..255 becomes 8, while
    // the getter writes the field as it stands.
    return {name,
            SettingKind::Integer,
            std::int32_t{defaultValue},
            readOrder,
            writeOrder,
            [=](M& w, const SettingValue& v) { w.Set(m, std::clamp(v.integer, low, high)); },
            [m](const M& w) {
                return SettingValue{w.Settings().*m, {}};
            }};
}

// A text value of a control.
Setting<M> Text(std::string_view name, int readOrder, int writeOrder, void (M::*set)(std::string),
                const std::string& (M::*get)() const) {
    // The default is an empty text, and the setter receives a copy of the stored text.
    return {name,
            SettingKind::Text,
            std::string_view(),
            readOrder,
            writeOrder,
            [set](M& w, const SettingValue& v) { (w.*set)(v.text); },
            [get](const M& w) {
                return SettingValue{0, (w.*get)()};
            }};
}

}  // namespace

// The table is built by the lambda on the first call and then shared by every later call. Write
// orders run 1..26 in row order. Read orders are numbered separately for each reader: 1..19 plus
// AdvancedMode at 20 for ReadReg, and 1..4 for the font rows.
const SettingTable<MainWindowState>& MainSettings() {
    static const SettingTable<M> table = [] {
        // TabuloPro_Exe and AdvancedString have a null setter, so they carry nothing to apply when
        // read; their getters only supply what is written.
        SettingTable<M> t = {
            {"TabuloPro_Exe",
             SettingKind::Text,
             {},
             0,
             1,
             nullptr,
             [](const M& w) {
                 return SettingValue{0, w.ProgramPath()};
             }},
            {"AdvancedMode", SettingKind::YesNo, std::int32_t{0}, 20, 2,
             [](M& w, const SettingValue& v) { w.Set(&ListSettings::AdvancedMode, v.integer != 0); },
             [](const M& w) {
                 return SettingValue{w.Settings().AdvancedMode ? 1 : 0, {}};
             }},
            {"AdvancedString",
             SettingKind::Text,
             {},
             0,
             3,
             nullptr,
             [](const M& w) {
                 return SettingValue{0, w.Settings().ActivePattern};
             }},
            {"SortCriteria", SettingKind::Integer, std::int32_t{0}, 1, 4,
             [](M& w, const SettingValue& v) { w.SetSortIndex(v.integer); },
             [](const M& w) {
                 return SettingValue{w.SortIndex(), {}};
             }},
            {"Ascending", SettingKind::YesNo, std::int32_t{1}, 2, 5,
             [](M& w, const SettingValue& v) { w.SetAscending(v.integer != 0); },
             [](const M& w) {
                 return SettingValue{w.Ascending() ? 1 : 0, {}};
             }},
            {"Descending", SettingKind::YesNo, std::int32_t{0}, 3, 6,
             [](M& w, const SettingValue& v) { w.SetDescending(v.integer != 0); },
             [](const M& w) {
                 return SettingValue{w.Settings().Descending ? 1 : 0, {}};
             }},
            Text("CurrentFolder", 4, 7, &M::SetCurrentFolder, &M::CurrentFolder),
            Flag("IncludeFolders", 0, 5, 8, &ListSettings::IncludeFolders),
            Flag("RecurseAll", 0, 6, 9, &ListSettings::RecurseAll),
            Flag("IncludeDate", 1, 7, 10, &ListSettings::IncludeDate),
            Flag("IncludeTime", 0, 8, 11, &ListSettings::IncludeTime),
            Flag("IncludeSize", 1, 9, 12, &ListSettings::IncludeSize),
            Flag("IncludeAttr", 0, 10, 13, &ListSettings::IncludeAttr),
            Flag("IncludeAllFiles", 0, 11, 14, &ListSettings::IncludeAllFiles),
            Spin("LeftMargin", 15, 12, 15, &ListSettings::LeftMargin, 0, 100),
            Spin("Levels", 2, 13, 16, &ListSettings::Levels, 0, 1000),
            Spin("MaxLength", 30, 14, 17, &ListSettings::MaxLength, 8, 255),
            Flag("Exclusions", 0, 15, 18, &ListSettings::Exclusions),
            {"FontName", SettingKind::Text, std::string_view("Courier New"), 1, 19,
             [](M& w, const SettingValue& v) { w.Set(&ListSettings::FontName, v.text); },
             [](const M& w) {
                 return SettingValue{0, w.Settings().FontName};
             },
             kReadRegFont},
            {"FontSize", SettingKind::Integer, std::int32_t{1}, 2, 20,
             [](M& w, const SettingValue& v) { w.SetFontSizeIndex(v.integer); },
             [](const M& w) {
                 return SettingValue{w.FontSizeIndex(), {}};
             },
             kReadRegFont},
            {"FontColor", SettingKind::Integer, std::int32_t{0}, 3, 21,
             [](M& w, const SettingValue& v) {
                 w.Set(&ListSettings::FontColor, static_cast<std::uint32_t>(v.integer));
             },
             [](const M& w) {
                 return SettingValue{static_cast<std::int32_t>(w.Settings().FontColor), {}};
             },
             kReadRegFont},
            {"UseDefaultFont", SettingKind::YesNo, std::int32_t{0}, 4, 22,
             [](M& w, const SettingValue& v) { w.Set(&ListSettings::UseDefaultFont, v.integer != 0); },
             [](const M& w) {
                 return SettingValue{w.Settings().UseDefaultFont ? 1 : 0, {}};
             },
             kReadRegFont},
            {"Width", SettingKind::Integer, std::int32_t{680}, 16, 23,
             [](M& w, const SettingValue& v) { w.SetWindowSize(v.integer, w.Height()); },
             [](const M& w) {
                 return SettingValue{w.Width(), {}};
             }},
            {"Height", SettingKind::Integer, std::int32_t{472}, 17, 24,
             [](M& w, const SettingValue& v) { w.SetWindowSize(w.Width(), v.integer); },
             [](const M& w) {
                 return SettingValue{w.Height(), {}};
             }},
            {"Maximized", SettingKind::YesNo, std::int32_t{0}, 18, 25,
             [](M& w, const SettingValue& v) { w.SetMaximized(v.integer != 0); },
             [](const M& w) {
                 return SettingValue{w.Maximized() ? 1 : 0, {}};
             }},
            Text("PrevCatFolder", 19, 26, &M::SetPrevCatFolder, &M::PrevCatFolder),
        };
        // The scopes are set after the rows are built. TabuloPro_Exe is only written into profile
        // keys, and CurrentFolder is only read from the main key.
        for (Setting<M>& s : t) {
            if (s.name == "TabuloPro_Exe") s.writeScope = KeyScope::ProfileKeysOnly;
            if (s.name == "CurrentFolder") s.readScope = KeyScope::MainKeyOnly;
        }
        return t;
    }();
    return table;
}

// ApplyDefaults sends every row's default through its setter. For example, the Width default of
// 680 replaces the field's initial 600, and the font size item 1 sets FontSize to 9.
MainWindowState::MainWindowState() {
    ApplyDefaults(MainSettings(), *this);
}

// Only the outermost batch, the one that brings the depth back to 0, emits, and only when
// something changed. The flag is cleared before Emit, so a handler's own later changes are tracked
// from a clean state.
MainWindowState::Batch::~Batch() {
    if (--state_.batchDepth_ == 0 && state_.batchChanged_) {
        state_.batchChanged_ = false;
        state_.changed.Emit();
    }
}

// Inside a batch the change is only recorded; the outermost Batch destructor emits it.
void MainWindowState::Changed() {
    if (batchDepth_ > 0)
        batchChanged_ = true;
    else
        changed.Emit();
}

// Replacing the settings with an equal copy emits nothing, which lets EditSettings run a no-op
// edit quietly.
void MainWindowState::SetSettings(ListSettings settings) {
    if (fields_.settings == settings) return;
    fields_.settings = std::move(settings);
    Changed();
}

// The batch makes checking this button and unchecking Descending one notification. Unchecking
// Ascending leaves Descending as it is.
void MainWindowState::SetAscending(bool checked) {
    Batch batch(*this);
    SetField(&Fields::rbAscending, checked);
    if (checked) Set(&ListSettings::Descending, false);
}

void MainWindowState::SetDescending(bool checked) {
    Batch batch(*this);
    Set(&ListSettings::Descending, checked);
    if (checked) SetField(&Fields::rbAscending, false);
}

// For example, index 3 selects Extension, while 4 or -1 selects None.
void MainWindowState::SetSortIndex(int index) {
    Set(&ListSettings::SortCriteria,
        index >= 0 && index < static_cast<int>(std::size(kSortItems)) ? kSortItems[index] : SortCriterion::None);
}

// Returns -1 when the criterion is not in kSortItems, for example None.
int MainWindowState::SortIndex() const {
    for (int i = 0; i < static_cast<int>(std::size(kSortItems)); ++i) {
        if (kSortItems[i] == Settings().SortCriteria) return i;
    }
    return -1;
}

// Index 2 sets the item to 2 and FontSize to 10. An index outside 0..8 sets the item to -1 and
// leaves FontSize unchanged.
void MainWindowState::SetFontSizeIndex(int index) {
    Batch batch(*this);
    if (index >= 0 && index < static_cast<int>(std::size(kFontSizes))) {
        SetField(&Fields::fontSizeIndex, index);
        Set(&ListSettings::FontSize, kFontSizes[index]);
    } else {
        SetField(&Fields::fontSizeIndex, -1);
    }
}

// For example, (500, 700) is stored as (600, 700); both fields change under one batch.
void MainWindowState::SetWindowSize(int newWidth, int newHeight) {
    Batch batch(*this);
    SetField(&Fields::width, std::max(newWidth, kMinWidth));
    SetField(&Fields::height, std::max(newHeight, kMinHeight));
}

void MainWindowState::SetMaximized(bool maximized) {
    SetField(&Fields::maximized, maximized);
}

void MainWindowState::SetCurrentFolder(std::string folder) {
    SetField(&Fields::currentFolder, std::move(folder));
}

void MainWindowState::SetPrevCatFolder(std::string folder) {
    SetField(&Fields::prevCatFolder, std::move(folder));
}

void MainWindowState::SetSortAndIncludeEnabled(bool enabled) {
    SetField(&Fields::sortAndIncludeEnabled, enabled);
}

void MainWindowState::SetProgramPath(std::string path) {
    SetField(&Fields::programPath, std::move(path));
}

// The tool button's state is passed in as `down` and written back after the edit. The settings
// edit and the button change are told once. The tabulo:: qualifier calls the free function, not
// this member of the same name.
void MainWindowState::ApplyOptions(const TOptionsForm& options) {
    Batch batch(*this);
    bool down = fields_.btnTreeViewDown;
    EditSettings([&](ListSettings& s) { tabulo::ApplyOptions(options, s, down); });
    SetField(&Fields::btnTreeViewDown, down);
}

// The settings edit and the tool button change are told once, through the batch.
void MainWindowState::TreeViewButtonClick(TOptionsForm& options, bool down) {
    Batch batch(*this);
    EditSettings([&](ListSettings& s) { tabulo::TreeViewButtonClick(options, s, down); });
    SetField(&Fields::btnTreeViewDown, down);
}

// Item 1 of kFontSizes is 9, and item 0 of kSortItems is Name.
void MainWindowState::PrepareForReading() {
    Batch batch(*this);
    SetFontSizeIndex(1);
    Set(&ListSettings::FontName, "Courier New");
    SetSortIndex(0);
}

// The font size item is found by value: a FontSize of 14 gives item 5, and 13, which is not in the
// list, gives -1.
void MainWindowState::MatchControlsToSettings() {
    Batch batch(*this);
    SetField(&Fields::rbAscending, !Settings().Descending);
    const auto* size = std::find(std::begin(kFontSizes), std::end(kFontSizes), Settings().FontSize);
    SetField(&Fields::fontSizeIndex,
             size == std::end(kFontSizes) ? -1 : static_cast<int>(size - std::begin(kFontSizes)));
}

// When the key cannot be opened, nothing is read or written. Otherwise the program path is written
// into that key before the settings are read from it, and an empty path is not written.
void MainWindowState::ReadReg(SettingsStore& store, std::string_view profile) {
    auto key = store.OpenKey(SettingsKey(profile), false);
    if (!key) return;
    if (!ProgramPath().empty()) key->WriteText("TabuloPro_Exe", ProgramPath());
    Batch batch(*this);
    // All setters run under the one batch, so a whole read emits `changed` once.
    ReadSettings(*key, MainSettings(), *this, profile.empty(), kReadReg);
}

// LoadGroup opens the key itself; only rows tagged kReadRegFont are applied.
void MainWindowState::ReadRegFont(SettingsStore& store, std::string_view profile) {
    Batch batch(*this);
    LoadGroup(store, SettingsKey(profile), MainSettings(), *this, profile.empty(), kReadRegFont);
}

// The three exclusion lists go into subkeys of the profile's group key after the group is saved.
// Each list is written with its own prefix.
void MainWindowState::SaveReg(SettingsStore& store, std::string_view profile) {
    SaveGroup(store, SettingsKey(profile), MainSettings(), *this, profile.empty());
    SaveExclusionList(store, GroupKey(profile, kExcludeExtensions.subkey), kExcludeExtensions.prefix,
                      Settings().ExcludedExtensions);
    SaveExclusionList(store, GroupKey(profile, kExcludeFilenames.subkey), kExcludeFilenames.prefix,
                      Settings().ExcludedFileNames);
    SaveExclusionList(store, GroupKey(profile, kExcludeFolders.subkey), kExcludeFolders.prefix,
                      Settings().ExcludedFolders);
}

// All three lists are edited in one copy of the settings, so loading them emits `changed` at most
// once.
void MainWindowState::LoadExclusionLists(SettingsStore& store) {
    EditSettings([&](ListSettings& s) {
        LoadExclusionList(store, kExcludeExtensions.subkey, s.ExcludedExtensions);
        LoadExclusionList(store, kExcludeFilenames.subkey, s.ExcludedFileNames);
        LoadExclusionList(store, kExcludeFolders.subkey, s.ExcludedFolders);
    });
}

}  // namespace tabulo
