#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/ListSettings.h"
#include "platform/Signal.h"
#include "settings/OptionsForm.h"
#include "settings/Profiles.h"
#include "settings/SettingTable.h"

namespace tabulo {

// The main window's state: the run settings it owns and the state of the controls whose values
// the main settings group keeps (sort direction radio buttons, font size item, window size,
// navigator folder, ...). ReadReg, ReadRegFont and SaveReg move it to and from the store.
//
// Every change goes through a setter and is told through `changed`, once per call that changed
// something (a Batch tells a group of changes once), so a view refreshes from the getters.
class MainWindowState : public MainSettingsGroup {
  public:
    static constexpr int kMinWidth = 600;
    static constexpr int kMinHeight = 460;
    static constexpr int kFontSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20};  // the size combo's items

    MainWindowState();  // the defaults
    MainWindowState(const MainWindowState& other) : MainSettingsGroup(other), fields_(other.fields_) {}
    MainWindowState& operator=(const MainWindowState& other) {
        fields_ = other.fields_;
        Changed();
        return *this;
    }

    Signal<> changed;

    // Changes made while a Batch lives are told once, when the outermost one ends.
    class Batch {
      public:
        explicit Batch(MainWindowState& state) : state_(state) { ++state_.batchDepth_; }
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        MainWindowState& state_;
    };

    // --- The run settings ---
    const ListSettings& Settings() const { return fields_.settings; }
    void SetSettings(ListSettings settings);
    // One setting, as a control of the window sets it (cbRecurse: Set(&ListSettings::IncludeFolders, on)).
    template <typename T, typename V>
    void Set(T ListSettings::*field, V&& value) {
        if (fields_.settings.*field == value) return;
        fields_.settings.*field = std::forward<V>(value);
        Changed();
    }
    // Several settings changed together: `edit` receives a copy, which then replaces them.
    template <typename Edit>
    void EditSettings(Edit&& edit) {
        ListSettings edited = fields_.settings;
        edit(edited);
        SetSettings(std::move(edited));
    }

    // --- Controls ---
    bool Ascending() const { return fields_.rbAscending; }       // its partner rbDescending is Settings().Descending
    int FontSizeIndex() const { return fields_.fontSizeIndex; }  // item of the font size combo; -1: none
    const std::string& CurrentFolder() const { return fields_.currentFolder; }  // empty: the navigator's own start
    int Width() const { return fields_.width; }
    int Height() const { return fields_.height; }
    bool Maximized() const { return fields_.maximized; }
    const std::string& PrevCatFolder() const { return fields_.prevCatFolder; }  // where the catalog dialog starts
    bool TreeViewDown() const { return fields_.btnTreeViewDown; }               // the "Treeview mode" tool button
    // Off while the Options window's "List folders only" is checked.
    bool SortAndIncludeEnabled() const { return fields_.sortAndIncludeEnabled; }
    const std::string& ProgramPath() const { return fields_.programPath; }  // "TabuloPro_Exe"; empty: not written

    // Controls whose enabled state follows others.
    bool TimeEnabled() const { return Settings().IncludeDate; }
    bool RecurseAllEnabled() const { return Settings().IncludeFolders; }
    bool LevelsEnabled() const { return Settings().IncludeFolders && !Settings().RecurseAll; }

    // Radio buttons of the sort direction: checking one unchecks the other.
    void SetAscending(bool checked);
    void SetDescending(bool checked);
    // Item of the sort combo (0 name, 1 size, 2 date, 3 extension); another index selects none.
    void SetSortIndex(int index);
    int SortIndex() const;
    // Item of the font size combo; another index selects none and leaves the size as it was.
    void SetFontSizeIndex(int index);
    // The window's size, at least its minimum size.
    void SetWindowSize(int newWidth, int newHeight);
    void SetMaximized(bool maximized);
    void SetCurrentFolder(std::string folder);
    void SetPrevCatFolder(std::string folder);
    void SetSortAndIncludeEnabled(bool enabled);
    void SetProgramPath(std::string path);

    // ApplyOptions: the Options window's boxes into the option records; the "Treeview mode" tool
    // button follows them.
    void ApplyOptions(const TOptionsForm& options);
    // The "Treeview mode" tool button pressed to `down`: the Options window's box and both option
    // records follow it.
    void TreeViewButtonClick(TOptionsForm& options, bool down);

    // Before the first reading: font size "9", font "Courier New", sort by name.
    void PrepareForReading();
    // After the run settings were changed as a whole (the command line): the radio buttons and the
    // font size item follow them.
    void MatchControlsToSettings();

    // ReadReg: the main group but the font values; before reading, "TabuloPro_Exe" is written into
    // the opened key. "CurrentFolder" is read from the main key only.
    void ReadReg(SettingsStore& store, std::string_view profile) override;
    // ReadRegFont: "FontName", "FontSize" (an item index), "FontColor", "UseDefaultFont".
    void ReadRegFont(SettingsStore& store, std::string_view profile) override;
    // SaveReg: the main group ("TabuloPro_Exe" only into profile keys), then the three exclusion
    // lists into the subkeys of the same key, whether or not the group could be written.
    void SaveReg(SettingsStore& store, std::string_view profile) override;
    // The three exclusion lists from the main key, appended to the current ones.
    void LoadExclusionLists(SettingsStore& store);

  private:
    struct Fields {
        ListSettings settings;
        bool rbAscending = true;
        int fontSizeIndex = 1;
        std::string currentFolder;
        int width = kMinWidth;
        int height = kMinHeight;
        bool maximized = false;
        std::string prevCatFolder;
        bool btnTreeViewDown = false;
        bool sortAndIncludeEnabled = true;
        std::string programPath;
    };

    // Sets a control's field and tells of the change.
    template <typename T, typename V>
    void SetField(T Fields::*field, V&& value) {
        if (fields_.*field == value) return;
        fields_.*field = std::forward<V>(value);
        Changed();
    }
    void Changed();

    Fields fields_;
    int batchDepth_ = 0;
    bool batchChanged_ = false;
};

// The main group. Reader 0 is ReadReg, reader 1 ReadRegFont.
const SettingTable<MainWindowState>& MainSettings();

}  // namespace tabulo
