/*
 * Tests SettingsSession against a settings file kept in each test's own temporary tree. A session
 * built with Writes::WhenSaving writes the store only at exit or when a profile is saved. With
 * Writes::Always, each window's OK is written at once. Every test calls Start before using
 * Windows() or Store(), then reads the file back through a second SettingsStore on the same path.
 * Write failures come back as text from SaveAtExit or TakeWriteError rather than as exceptions,
 * and a session with an empty path touches no file.
 */
#include "app/SettingsSession.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/TabuloError.h"
#include "settings/SettingsKey.h"
#include "support/TempTree.h"

namespace tabulo {
namespace {

class SettingsSessionTest : public ::testing::Test {
  protected:
    test::TempTree tree;
    // The path lies inside the test's own TempTree, so no test sees a file left by another.
    std::string path = tree.Path("config/settings.reg");
};

TEST_F(SettingsSessionTest, TheCommandLinesSessionWritesOnlyWhenSaving) {
    SettingsSession session(path, SettingsSession::Writes::WhenSaving);
    session.Start();
    session.Windows().options.Click(OptionBox::KB);
    session.Windows().options.btnOkClick(*session.Store());  // a window's OK
    EXPECT_EQ("", session.SaveAtExit());
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(SettingsStore(path).OpenKey(GroupKey({}, "Options"), false));  // the OK wrote nothing

    // In WhenSaving mode, saving a profile is a write of its own, and Profiles then lists the name
    // as it was given.
    EXPECT_EQ("", session.SaveProfile("Music"));
    EXPECT_EQ(std::vector<std::string>{"Music"}, session.Profiles());
}

TEST_F(SettingsSessionTest, TheDesktopSessionWritesEveryWindowsOk) {
    SettingsSession session(path, SettingsSession::Writes::Always);
    session.Start();
    session.Windows().options.Click(OptionBox::KB);
    session.Windows().options.btnOkClick(*session.Store());
    EXPECT_EQ(1, SettingsStore(path).OpenKey(GroupKey({}, "Options"), false)->ReadInteger("KB"));
    EXPECT_EQ("", session.TakeWriteError());
}

TEST_F(SettingsSessionTest, FailedWritesAreReportedOnce) {
    tree.Folder("config/settings.reg");  // a folder where the file should be
    SettingsSession session(path, SettingsSession::Writes::Always);
    session.Start();
    const std::string error = session.SaveAtExit();
    EXPECT_NE(std::string::npos, error.find("cannot save settings to '" + path + "'")) << error;
    // The failure already returned by SaveAtExit is not queued again, so TakeWriteError comes back
    // empty; the next failing write, here the page-setup OK under Writes::Always, queues a new
    // message.
    EXPECT_EQ("", session.TakeWriteError());
    session.Windows().pageSetup.btnOkClick(*session.Store());
    EXPECT_NE("", session.TakeWriteError());
}

TEST_F(SettingsSessionTest, AProfileByNameIsLoadedInForceOrNamedMissing) {
    {
        SettingsSession saving(path, SettingsSession::Writes::WhenSaving);
        saving.Start();
        saving.Windows().options.Click(OptionBox::KB);
        ASSERT_EQ("", saving.SaveProfile("Music"));
    }
    SettingsSession session(path, SettingsSession::Writes::WhenSaving);
    session.Start();
    EXPECT_FALSE(session.Windows().main.Settings().ListOptions.KB);
    // The name is matched without case: "MUSIC" loads the profile saved as "Music".
    session.LoadProfileInForce("MUSIC");
    EXPECT_TRUE(session.Windows().main.Settings().ListOptions.KB);  // its options are in force at once
    try {
        session.LoadProfileInForce("Films");
        ADD_FAILURE() << "no error";
    } catch (const TabuloError& e) {
        EXPECT_EQ("no profile named 'Films' in " + path + "; profiles: Music", std::string(e.what()));
    }
}

TEST_F(SettingsSessionTest, WithoutAStoreNothingIsReadOrWritten) {
    // With an empty path, Store() stays null, saves and listings do nothing and return empty
    // results, and the tree root stays empty.
    SettingsSession session({}, SettingsSession::Writes::Always);
    session.Start();
    EXPECT_EQ(nullptr, session.Store());
    EXPECT_EQ("", session.SaveAtExit());
    EXPECT_EQ("", session.SaveProfile("x"));
    EXPECT_EQ(std::vector<std::string>{}, session.Profiles());
    EXPECT_TRUE(std::filesystem::is_empty(tree.Root()));
}

}  // namespace
}  // namespace tabulo
