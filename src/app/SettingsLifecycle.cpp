#include "app/SettingsLifecycle.h"

namespace tabulo {

void StartUpSettings(SettingsStore& store, SettingsWindows& windows) {
    MainWindowState& main = windows.main;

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
    main.ReadRegFont(store, {});
}

void SaveSettingsAtExit(SettingsStore& store, SettingsWindows& windows) {
    windows.main.SaveReg(store, {});
}

}  // namespace tabulo
