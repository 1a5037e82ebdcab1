#include "app/BackgroundRun.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "support/Fakes.h"
#include "support/TempTree.h"

namespace tabulo {
namespace {

using Lines = std::vector<std::string>;

class BackgroundRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::PinTimeZone();
        tree.File("a.txt", 10);
        tree.File("sub/b.txt", 20);
        tree.File("other/c.txt", 30);
    }
    void TearDown() override { Release(); }

    void Release() {
        if (!releasedOnce) release.set_value();
        releasedOnce = true;
    }

    // A recursive listing of a folder of the tree.
    RunRequest Listing(const std::string& folder) {
        RunRequest request;
        request.settings.IncludeFolders = true;
        request.settings.RecurseAll = true;
        request.settings.ActivePattern = "%NAME";
        request.startFolder = folder;
        return request;
    }

    // The file lines of a list.
    static Lines Files(const Document& document) {
        Lines files;
        for (std::string line : test::Lines(document)) {
            line.erase(line.find_last_not_of(' ') + 1);
            if (line.ends_with(".txt")) files.push_back(line);
        }
        return files;
    }

    test::TempTree tree;
    // Holds the worker at the run's first report (the status window being shown), before the run
    // has checked the abort flag even once.
    std::promise<void> release;
    bool releasedOnce = false;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> wakes{0};
    std::atomic<int> finished{0};
    BackgroundRun run{[this] {
                          if (wakes++ == 0) released.wait();
                      },
                      [this] { ++finished; }};
};

TEST_F(BackgroundRunTest, CancelBeforeTheRunsFirstCheckStopsIt) {
    ASSERT_TRUE(run.Start(Listing(tree.Root())));
    run.Abort();  // the worker waits at its first report
    Release();
    run.Wait();
    std::optional<FinishedRun> result = run.TakeResult();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->outcome.aborted);
    EXPECT_EQ(Lines{}, Files(*result->document));
    // The list still got its closing lines.
    EXPECT_EQ(" 0 file(s) found", test::Lines(*result->document).at(test::Lines(*result->document).size() - 2));
}

TEST_F(BackgroundRunTest, ASecondStartIsRefusedWhileRunningAndTheResultIsHandedOverOnce) {
    ASSERT_TRUE(run.Start(Listing(tree.Root())));
    EXPECT_TRUE(run.IsRunning());
    EXPECT_FALSE(run.Start(Listing(tree.Path("other"))));
    EXPECT_FALSE(run.TakeResult());  // nothing while running
    Release();
    run.Wait();
    EXPECT_FALSE(run.IsRunning());
    EXPECT_EQ(1, finished);

    std::optional<FinishedRun> result = run.TakeResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(tree.Root(), result->request.startFolder);  // the first run's list, whole
    EXPECT_FALSE(result->outcome.aborted);
    EXPECT_EQ((Lines{"a.txt", "c.txt", "b.txt"}), Files(*result->document));
    EXPECT_FALSE(run.TakeResult());

    // An Esc pressed while idle does not stop the next run.
    run.Abort();
    ASSERT_TRUE(run.Start(Listing(tree.Path("other"))));
    run.Wait();
    result = run.TakeResult();
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->outcome.aborted);
    EXPECT_EQ(Lines{"c.txt"}, Files(*result->document));
}

TEST_F(BackgroundRunTest, TheWindowPicksUpTheLatestStatus) {
    Release();
    ASSERT_TRUE(run.Start(Listing(tree.Root())));
    run.Wait();
    const RunStatus status = run.Progress().Take();
    EXPECT_EQ("Ready", status.panel0);
    EXPECT_EQ("3 files found", status.panel1);
    EXPECT_EQ("Tabulo Pro   Directory of " + tree.Root(), status.caption);
    EXPECT_EQ("Tabulo Pro 3.3", status.versionLabel);
    EXPECT_FALSE(status.statusWindowShown);
    EXPECT_FALSE(status.busy);
    EXPECT_EQ(3, status.fileCount);
    EXPECT_EQ(1, wakes);  // the window never picked the first news up: one wake only
}

TEST(RunProgress, NewsWakeTheWindowOnceUntilItIsPickedUp) {
    int wakes = 0;
    RunProgress progress([&wakes] { ++wakes; });
    progress.SetStatusPanel(0, "Press ESC to abort");
    progress.SetStatusPanel(1, "Scanning /a");
    progress.SetDirLabel("/a");
    EXPECT_EQ(1, wakes);
    EXPECT_EQ("Scanning /a", progress.Take().panel1);
    progress.SetStatusPanel(1, "Scanning /a");  // no news
    EXPECT_EQ(1, wakes);
    progress.SetStatusPanel(1, "Scanning /b");
    EXPECT_EQ(2, wakes);
    RunStatus expected;
    expected.panel0 = "Press ESC to abort";
    expected.panel1 = "Scanning /b";
    expected.dirLabel = "/a";
    EXPECT_EQ(expected, progress.Take());
}

}  // namespace
}  // namespace tabulo
