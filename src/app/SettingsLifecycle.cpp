#include "app/SettingsLifecycle.h"

#include "settings/SettingsKey.h"

namespace tabulo {

void StartUpSettings(SettingsStore& store, SettingsWindows& windows) {
    MainWindowState& main = windows.main;
    // On a first start there is nothing to read, and every control keeps its default: the
    // exclusion load below makes the main key, where the font's second reading would otherwise
    // find no "FontName" and empty the font box.
    const bool firstStart = store.OpenKey(SettingsKey({}), false) == nullptr;

    main.PrepareForReading();
    if (windows.mode) windows.mode->SetSimpleMode();
    main.ReadReg(store, {});
    main.ReadRegFont(store, {});

    windows.options.LoadOptions(store, {});
    // The Options window's "List folders only" decides whether the sort and Include controls are enabled.
    main.SetSortAndIncludeEnabled(windows.options.MainWindowControlsEnabled());
    if (windows.advanced) {
        windows.advanced->LoadAdvanced(store, {});
        if (windows.mode && windows.advanced->AdvancedMode()) windows.mode->SetAdvancedMode();
    }
    windows.pageSetup.LoadPageSetup(store, {});

    main.LoadExclusionLists(store);
    main.ApplyOptions(windows.options);
    if (!firstStart) main.ReadRegFont(store, {});
}

void SaveSettingsAtExit(SettingsStore& store, SettingsWindows& windows) {
    windows.main.SaveReg(store, {});
}

}  // namespace tabulo
