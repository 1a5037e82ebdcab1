/*
 * Connects the program's windows and sends start-up, exit and profile saving and loading through
 * the settings store. Without a store, the windows get their factory settings and nothing is read
 * or saved.
 */
#include "app/ProgramWindows.h"

namespace tabulo {

// The AdvancedMode held before the read is put back inside the same batch, so a value read from
// the store never changes the mode. Views see a single notification.
void BoundMainWindowState::ReadReg(SettingsStore& store, std::string_view profile) {
    const bool advancedMode = Settings().AdvancedMode;
    Batch batch(*this);
    MainWindowState::ReadReg(store, profile);
    Set(&ListSettings::AdvancedMode, advancedMode);
}

// The Advanced window is given the store wrapper only when a store exists. The Options window's
// mainWindowControlsEnabled signal drives SortAndIncludeEnabled, and mainControls_ keeps that
// subscription.
ProgramWindows::ProgramWindows(SettingsStore* store)
    : mode(main, advanced), store_(store), advancedStore_(advanced, store) {
    advanced.SetPreviewOptions(&preview_);
    if (store_) advanced.SetStore(&advancedStore_);
    mainControls_ =
        options.mainWindowControlsEnabled.Connect([this](bool enabled) { main.SetSortAndIncludeEnabled(enabled); });
}

SettingsWindows ProgramWindows::Windows() {
    return {main, options, pageSetup, &advancedStore_, &modeSwitch_};
}

void ProgramWindows::StartUp() {
    if (store_) {
        SettingsWindows windows = Windows();
        StartUpSettings(*store_, windows);
        return;
    }
    // Factory settings: every window is created as designed; there is nothing to read.
    main.PrepareForReading();
    mode.SetSimpleMode();
    mode.CreateAdvancedForm();
    main.ApplyOptions(options);
}

void ProgramWindows::Exit() {
    if (!store_) return;
    SettingsWindows windows = Windows();
    SaveSettingsAtExit(*store_, windows);
}

void ProgramWindows::SaveProfile(std::string_view name) {
    if (store_) tabulo::SaveProfile(*store_, Windows().Owners(), name);
}

void ProgramWindows::LoadProfile(std::string_view name) {
    if (store_) tabulo::LoadProfile(*store_, Windows().Owners(), name);
}

}  // namespace tabulo
