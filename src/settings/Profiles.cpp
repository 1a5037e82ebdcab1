/*
 * Saves, loads, lists and finds named settings profiles, and holds the logic of the Save and Load
 * Settings windows. SaveProfile and LoadProfile call each settings group in a fixed order, and
 * they skip the Advanced group and the mode switch when those pointers are null. The name checks
 * and both windows build on ListProfiles and FindProfile, which read the profiles key's subkey
 * names from the store.
 */
#include "settings/Profiles.h"

#include "platform/Utf8.h"
#include "settings/SettingsKey.h"

namespace tabulo {

void SaveProfile(SettingsStore& store, const SettingsOwners& owners, std::string_view name) {
    owners.main.SaveReg(store, name);
    owners.options.SaveOptions(store, name);
    if (owners.advanced) owners.advanced->SaveAdvanced(store, name);
    owners.pageSetup.SavePageSetup(store, name);
}

void LoadProfile(SettingsStore& store, const SettingsOwners& owners, std::string_view name) {
    // The mode switch runs last because it reads AdvancedMode() from the Advanced group that has
    // just been loaded.
    owners.main.ReadReg(store, name);
    owners.main.ReadRegFont(store, name);
    owners.pageSetup.LoadPageSetup(store, name);
    owners.options.LoadOptions(store, name);
    if (owners.advanced) {
        owners.advanced->LoadAdvanced(store, name);
        if (owners.mode) {
            if (owners.advanced->AdvancedMode()) {
                owners.mode->SetAdvancedMode();
            } else {
                owners.mode->SetSimpleMode();
            }
        }
    }
}

std::vector<std::string> ListProfiles(SettingsStore& store) {
    const auto key = store.OpenKey(kProfilesKey, false);
    // OpenKey without create returns null for an absent key, so a store with no profiles gives an
    // empty list rather than a failure.
    return key ? key->SubkeyNames() : std::vector<std::string>{};
}

std::optional<std::string> FindProfile(SettingsStore& store, std::string_view name) {
    for (std::string& profile : ListProfiles(store)) {
        // Returns the stored spelling: with "My Settings" stored, FindProfile(store, "my
        // settings") gives "My Settings".
        if (utf8::EqualIgnoreCase(profile, name)) return std::move(profile);
    }
    return std::nullopt;
}

bool UsableProfileName(std::string_view name) {
    // A backslash would make nested keys, a profile the load dialog could not offer.
    if (name.find('\\') != std::string_view::npos) return false;
    std::vector<std::string> names;
    // SplitPath rejects empty segments and control characters; only its success matters here, and
    // the split names are discarded.
    return RegistryTree::SplitPath(SettingsKey(name), names);
}

bool ProfileKeyExists(SettingsStore& store, std::string_view name) {
    return store.OpenKey(SettingsKey(name), false) != nullptr;
}

bool TSaveSettingsForm::btnOkClick(SettingsStore& store, UserDialogs& dialogs) const {
    // A name that matches no profile closes the window at once, without a question.
    if (!FindProfile(store, editSettingname)) return true;
    const UserMessage question{std::string(kProfileExistsText), std::string(kProfileExistsCaption),
                               MessageIcon::Question};
    // Only an explicit Yes returns true; No, the default button, keeps the window open.
    return dialogs.Ask(question, DialogButtons::YesNo, DialogAnswer::No) == DialogAnswer::Yes;
}

void TLoadSettingsForm::PrepareToShow(SettingsStore& store) {
    std::vector<std::string> profiles = ListProfiles(store);
    // With no profiles, items, text and itemIndex keep their earlier values.
    if (profiles.empty()) return;
    items = std::move(profiles);
    Select(0);
}

void TLoadSettingsForm::Select(int index) {
    // An out-of-range index is ignored: with three items, Select(3) and Select(-1) change nothing.
    if (index < 0 || index >= static_cast<int>(items.size())) return;
    itemIndex = index;
    text = items[static_cast<std::size_t>(index)];
}

}  // namespace tabulo
