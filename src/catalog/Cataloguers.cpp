/*
 * Reads the cataloguers' program paths from the settings store, starts their programs and keeps
 * the catalog dialog's starting folder; only GetVaultixPath updates indexFolder_.
 */
#include "catalog/Cataloguers.h"

namespace tabulo {

namespace {

void StartProgram(const std::string& path, const Cataloguers::ProgramOpener& open, UserDialogs& dialogs) {
    // An empty opener, or one that reports failure, shows the error dialog; an empty path from a
    // missing key is passed to the opener as it is.
    if (open && open(path)) return;
    dialogs.Error("Failed to execute " + path, "Error");
}

}  // namespace

std::string Cataloguers::GetVaultixPath() {
    if (!store_.KeyExists(kVaultixKey)) return {};
    std::string path = store_.ReadText(kVaultixKey, "Vaultix_Exe");
    indexFolder_ = store_.ReadText(kVaultixKey, "CurrentIndexFileFolder");
    return path;
}

std::string Cataloguers::GetSkyvaultPath() const {
    if (!store_.KeyExists(kSkyvaultKey)) return {};
    return store_.ReadText(kSkyvaultKey, "Skyvault_Exe");
}

bool Cataloguers::VaultixInstalled(const std::function<bool(const std::string&)>& fileExists) {
    const std::string path = GetVaultixPath();
    return !path.empty() && fileExists && fileExists(path);
}

void Cataloguers::StartVaultix(const ProgramOpener& open, UserDialogs& dialogs) {
    StartProgram(GetVaultixPath(), open, dialogs);
}

void Cataloguers::StartSkyvault(const ProgramOpener& open, UserDialogs& dialogs) const {
    StartProgram(GetSkyvaultPath(), open, dialogs);
}

void Cataloguers::AfterImport(const std::string& chosenFile) {
    if (chosenFile.empty()) return;
    const auto slash = chosenFile.find_last_of('/');
    // For "/cat/disk.cat" the folder is "/cat", for "/disk.cat" it is the root "/", and for a bare
    // name it is empty.
    dialogFolder = slash == std::string::npos ? std::string() : chosenFile.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace tabulo
