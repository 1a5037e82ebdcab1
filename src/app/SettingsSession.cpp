/*
 * Owns the settings store and the ProgramWindows bound to it, and routes a front end's settings
 * operations through them. Without a path, useStore_ is false: the windows get a null store, and
 * the profile, load and save calls return at once. Writes decides whether the store is writable
 * between saves; Writing opens it for one save and restores that state afterwards.
 */
#include "app/SettingsSession.h"

#include <filesystem>
#include <utility>

#include "platform/TabuloError.h"
#include "settings/Profiles.h"

namespace tabulo {

// Member order matters: store_ is built before useStore_ reads its path and before program_ takes
// its address.
SettingsSession::SettingsSession(std::string storePath, Writes writes)
    : store_(std::move(storePath)),
      useStore_(!store_.Path().empty()),
      writes_(writes),
      program_(useStore_ ? &store_ : nullptr) {
    // With WhenSaving the store stays read-only except inside Writing.
    store_.SetWritable(writes_ == Writes::Always);
}

std::vector<std::string> SettingsSession::Profiles() {
    return useStore_ ? ListProfiles(store_) : std::vector<std::string>{};
}

void SettingsSession::Start() {
    program_.StartUp();
}

void SettingsSession::LoadProfileInForce(const std::string& name) {
    if (!useStore_) return;
    // An empty name means the main key and skips the check; a missing name gives e.g. "no profile
    // named 'x' in <path>; profiles: a, b".
    if (!name.empty() && !ProfileKeyExists(store_, name)) {
        std::string known;
        for (const std::string& profile : ListProfiles(store_))
            known += (known.empty() ? "" : ", ") + profile;
        throw TabuloError("no profile named '" + name + "' in " + store_.Path() +
                          (known.empty() ? " (there are none)" : "; profiles: " + known));
    }
    program_.LoadProfile(name);
    // A profile chosen by name is meant to be in force: its options too.
    program_.main.ApplyOptions(program_.options);
}

void SettingsSession::MatchWindowsToSettings(const std::string& listedFolder) {
    MainWindowState& main = program_.main;
    main.MatchControlsToSettings();
    // The Options window's boxes are set from the list options now in the main window's settings.
    program_.options.SetBoxesFrom(main.Settings().ListOptions);
    if (!listedFolder.empty()) main.SetCurrentFolder(listedFolder);
    main.SetProgramPath(ThisProgramPath());
}

template <typename Write>
std::string SettingsSession::Writing(Write write) {
    if (!useStore_) return {};
    // The old error is cleared first, so the returned message belongs to this write only.
    store_.SetWritable(true);
    store_.ClearError();
    write();
    store_.SetWritable(writes_ == Writes::Always);
    return TakeWriteError();
}

std::string SettingsSession::SaveProfile(std::string_view name) {
    return Writing([&] { program_.SaveProfile(name); });
}

std::string SettingsSession::SaveAtExit() {
    return Writing([&] { program_.Exit(); });
}

std::string SettingsSession::TakeWriteError() {
    std::string error = store_.LastError();
    store_.ClearError();
    return error;
}

std::string ThisProgramPath() {
    std::error_code error;
    // /proc/self/exe is the Linux link to the running executable; when it cannot be read, the
    // result is empty.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
}

}  // namespace tabulo
