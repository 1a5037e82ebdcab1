/*
 * Tests how Cataloguers reads the program paths and the index folder from a settings store,
 * decides whether a program counts as installed, starts a program, and moves the folder used by
 * the open dialog. The store is an in-memory MemoryStore that a test can change between calls, so
 * each check shows what one call reads at that moment. Starting a program and checking that its
 * file exists both take callbacks, and error messages go to ScriptedDialogs, whose log the tests
 * compare line by line.
 */
#include "catalog/Cataloguers.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "platform/ScriptedDialogs.h"

namespace tabulo {
namespace {

// The settings store in memory: keys holding text values.
class MemoryStore : public StoreTextReader {
  public:
    // A key counts as present even when it holds no values, which AddKey relies on.
    bool KeyExists(std::string_view keyPath) const override { return keys_.count(std::string(keyPath)) != 0; }
    // A missing key and a missing value both read as an empty string, so callers cannot tell the
    // two apart through this method.
    std::string ReadText(std::string_view keyPath, std::string_view name) const override {
        const auto key = keys_.find(std::string(keyPath));
        if (key == keys_.end()) return {};
        const auto value = key->second.find(std::string(name));
        return value == key->second.end() ? std::string() : value->second;
    }
    // Creates the key when it is absent, then sets or overwrites the named value.
    void Set(const std::string& key, const std::string& name, const std::string& value) { keys_[key][name] = value; }
    // Operator [] creates an empty key, or leaves an existing one as it is.
    void AddKey(const std::string& key) { keys_[key]; }
    void RemoveKey(const std::string& key) { keys_.erase(key); }

  private:
    // Key path to (value name to text); std::map keeps the lookups ordered and exact.
    std::map<std::string, std::map<std::string, std::string>> keys_;
};

// GetVaultixPath is called before IndexFolder in every check, because the index folder shown here
// is the one read during that call.
TEST(Cataloguers, ReadTheProgramPathsAndTheIndexFolder) {
    MemoryStore store;
    Cataloguers cataloguers(store);
    // Nothing is stored yet, so this read leaves the index folder empty.
    cataloguers.GetVaultixPath();
    EXPECT_EQ("", cataloguers.IndexFolder());

    store.Set("Software\\Quenbright\\Vaultix", "Vaultix_Exe", "/opt/vaultix/vaultix");
    store.Set("Software\\Quenbright\\Vaultix", "CurrentIndexFileFolder", "/home/u/catalogs");
    store.Set("Software\\Quenbright\\Skyvault", "Skyvault_Exe", "/opt/skyvault/skyvault");
    EXPECT_EQ("/opt/vaultix/vaultix", cataloguers.GetVaultixPath());
    EXPECT_EQ("/home/u/catalogs", cataloguers.IndexFolder());
    EXPECT_EQ("/opt/skyvault/skyvault", cataloguers.GetSkyvaultPath());
}

// Three cases: the key with only a folder, the key removed, and the key present but empty.
TEST(Cataloguers, MissingKeyKeepsTheIndexFolderMissingValuesReadEmpty) {
    const std::string key = "Software\\Quenbright\\Vaultix";
    MemoryStore store;
    store.Set(key, "CurrentIndexFileFolder", "/cats");
    Cataloguers cataloguers(store);
    // The path reads empty while the same read takes the folder from the key.
    EXPECT_EQ("", cataloguers.GetVaultixPath());  // the key holds no program path
    EXPECT_EQ("/cats", cataloguers.IndexFolder());

    // With the key gone, the read gives an empty path but keeps the folder from the last read.
    store.RemoveKey(key);
    EXPECT_EQ("", cataloguers.GetVaultixPath());
    EXPECT_EQ("/cats", cataloguers.IndexFolder());

    // A key that exists but holds no folder value clears the folder to empty, unlike a missing
    // key.
    store.AddKey(key);
    cataloguers.GetVaultixPath();
    EXPECT_EQ("", cataloguers.IndexFolder());
    EXPECT_EQ("", cataloguers.GetSkyvaultPath());
}

// The predicate stands in for the file system: only the exact path "/opt/vaultix/vaultix" exists.
TEST(Cataloguers, ButtonShowsWhenTheProgramFileExists) {
    MemoryStore store;
    Cataloguers cataloguers(store);
    const auto exists = [](const std::string& path) { return path == "/opt/vaultix/vaultix"; };
    // No stored path means not installed, whatever the predicate says.
    EXPECT_FALSE(cataloguers.VaultixInstalled(exists));
    store.Set("Software\\Quenbright\\Vaultix", "Vaultix_Exe", "/opt/other");
    // A stored path that the predicate rejects still means not installed.
    EXPECT_FALSE(cataloguers.VaultixInstalled(exists));
    store.Set("Software\\Quenbright\\Vaultix", "Vaultix_Exe", "/opt/vaultix/vaultix");
    EXPECT_TRUE(cataloguers.VaultixInstalled(exists));
}

TEST(Cataloguers, StartingAProgramThatFailsSaysSo) {
    MemoryStore store;
    store.Set("Software\\Quenbright\\Vaultix", "Vaultix_Exe", "/opt/vaultix/vaultix");
    store.Set("Software\\Quenbright\\Vaultix", "CurrentIndexFileFolder", "/cats");
    Cataloguers cataloguers(store);
    std::vector<std::string> opened;
    ScriptedDialogs dialogs;

    // The comma operator runs push_back, which returns void, and then yields true, so the launcher
    // records the path and reports success.
    cataloguers.StartVaultix([&](const std::string& p) { return opened.push_back(p), true; }, dialogs);
    EXPECT_EQ(std::vector<std::string>{"/opt/vaultix/vaultix"}, opened);
    // Starting the program also reads the index folder from the store.
    EXPECT_EQ("/cats", cataloguers.IndexFolder());
    // A successful start shows no dialog.
    EXPECT_TRUE(dialogs.Log().empty());

    const auto failing = [](const std::string&) { return false; };
    // Both starts fail. Skyvault has no stored path, so its message ends with an empty path after
    // "execute ".
    cataloguers.StartVaultix(failing, dialogs);
    cataloguers.StartSkyvault(failing, dialogs);
    EXPECT_EQ((std::vector<std::string>{"error [Error] Failed to execute /opt/vaultix/vaultix",
                                        "error [Error] Failed to execute "}),
              dialogs.Log());
}

// dialogFolder is a public field that is set directly here, as if restored from an earlier
// session.
TEST(Cataloguers, OpenDialogFolderFollowsTheIndexFolderAndTheChosenFile) {
    MemoryStore store;
    store.Set("Software\\Quenbright\\Vaultix", "CurrentIndexFileFolder", "/cats");
    Cataloguers cataloguers(store);
    cataloguers.dialogFolder = "/from/last/session";
    // This read loads the index folder "/cats" that BeforeMenuImport uses later.
    cataloguers.GetVaultixPath();

    // An empty file name leaves dialogFolder unchanged.
    cataloguers.AfterImport("");  // an import from the command line
    EXPECT_EQ("/from/last/session", cataloguers.dialogFolder);
    // An import from the menu starts the dialog in the index folder.
    cataloguers.BeforeMenuImport();
    EXPECT_EQ("/cats", cataloguers.dialogFolder);
    // A chosen file moves the dialog to that file's parent folder, and a file at the root gives
    // "/".
    cataloguers.AfterImport("/media/disks/disk1.idx");
    EXPECT_EQ("/media/disks", cataloguers.dialogFolder);
    cataloguers.AfterImport("/disk2.idx");
    EXPECT_EQ("/", cataloguers.dialogFolder);
}

}  // namespace
}  // namespace tabulo
