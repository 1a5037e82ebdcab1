#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/ProgramWindows.h"
#include "settings/SettingsStore.h"

namespace tabulo {

// The settings store and the program's windows bound to it, as a front end starts them, loads
// and saves profiles, saves at exit and learns of failed writes. Settings operations never stop
// the program: a write that fails leaves its message here for the front end to show.
//
// The desktop program makes one with Writes::Always at start-up, calls Start before its windows
// are shown, lets each window's OK write its group through Store(), and calls SaveAtExit when the
// main window closes; after each of these it shows TakeWriteError() when it is not empty.
class SettingsSession {
  public:
    enum class Writes {
        Always,      // the desktop program: every window's OK and the exit write the store
        WhenSaving,  // tabulo-cli: only SaveProfile and SaveAtExit write; all else only reads
    };

    // An empty path gives the factory settings: the windows are created as designed and nothing
    // is read or written.
    SettingsSession(std::string storePath, Writes writes);
    SettingsSession(const SettingsSession&) = delete;
    SettingsSession& operator=(const SettingsSession&) = delete;

    ProgramWindows& Windows() { return program_; }
    bool HasStore() const { return useStore_; }
    // The store, or null without one.
    SettingsStore* Store() { return useStore_ ? &store_ : nullptr; }
    const std::string& StorePath() const { return store_.Path(); }

    // The profile names, sorted ignoring case; none without a store.
    std::vector<std::string> Profiles();

    // Start-up: every window reads its stored group in the program's order.
    void Start();

    // Loads a profile by name (any letter case; empty: the main key) and puts it in force, the
    // Options window's choices too. Throws TabuloError, naming the profiles there are, when there
    // is no profile of that name.
    void LoadProfileInForce(const std::string& name);

    // The command line changed the main window's settings directly: the sort and font controls
    // and the Options window's boxes follow them, the listed folder (when there is one) becomes
    // the navigator's, and the program's path is recorded, so a save stores what the run used.
    void MatchWindowsToSettings(const std::string& listedFolder);

    // Saves the windows under a profile name (empty: the main key). Returns the message of a
    // failed write, or empty.
    std::string SaveProfile(std::string_view name);
    // Closing the main window: its group and the exclusion lists go into the main key. Returns
    // the message of a failed write, or empty.
    std::string SaveAtExit();

    // The message of the last write that failed since the last call, or empty.
    std::string TakeWriteError();

  private:
    // Runs `write` with the store writable and returns its failure message.
    template <typename Write>
    std::string Writing(Write write);

    SettingsStore store_;
    bool useStore_;
    Writes writes_;
    ProgramWindows program_;
};

// The full path of this program, as the store records it ("TabuloPro_Exe") and the folder verb
// starts it; empty when it cannot be read.
std::string ThisProgramPath();

}  // namespace tabulo
