/*
 * Runs the registered GUI test classes in one process. main points the runtime, data,
 * configuration and settings paths at a fresh temporary folder, selects the offscreen platform
 * unless one is set, and creates the QApplication. It then runs every class, or only the one named
 * by a first argument not starting with '-', through QTest::qExec with the remaining arguments.
 * Finally it removes the folder and returns 0, 1 on any failure, or 2 for an unknown name.
 */
#include "GuiTestMain.h"

#include <QApplication>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <vector>

#include "gui/ApplicationSetup.h"

namespace tabulo::test {

std::map<std::string, GuiTestFactory>& GuiTests() {
    // A function-local static is built on first use, so registrations made by static objects in
    // other files find the map whatever their construction order.
    static std::map<std::string, GuiTestFactory> tests;
    return tests;
}

const std::string& GuiTestFolder() {
    static const std::string folder = [] {
        // mkdtemp replaces the trailing XXXXXX in place, so pattern becomes the new folder's path.
        // The folder is made once, on the first call.
        std::string pattern = (std::filesystem::temp_directory_path() / "tabulo-gui-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();  // made 0700, as a runtime folder must be
        return pattern;
    }();
    return folder;
}

}  // namespace tabulo::test

namespace {

// The tests never touch the user's folders: runtime, data (the folder verb), configuration and
// the settings store all lie in the test's own folder.
void IsolateEnvironment() {
    const std::string& root = tabulo::test::GuiTestFolder();
    for (const char* sub : {"/data", "/config"})
        std::filesystem::create_directories(root + sub);
    ::setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    ::setenv("TABULO_SETTINGS", (root + "/config/settings.reg").c_str(), 1);
    ::setenv("TZ", "UTC", 1);
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

}  // namespace

int main(int argc, char** argv) {
    // Runs before QApplication is constructed, so Qt reads the changed variables when it starts.
    IsolateEnvironment();
    QApplication app(argc, argv);
    tabulo::gui::SetUpApplication();
    std::vector<char*> args(argv, argv + argc);
    std::string only;
    if (args.size() > 1 && args[1][0] != '-') {
        only = args[1];
        // The class name is removed so QTest does not take it for a test function name.
        args.erase(args.begin() + 1);
    }
    int failures = 0;
    bool found = false;
    for (const auto& [name, make] : tabulo::test::GuiTests()) {
        if (!only.empty() && name != only) continue;
        found = true;
        const std::unique_ptr<QObject> test = make();
        failures += QTest::qExec(test.get(), static_cast<int>(args.size()), args.data());
    }
    std::error_code ignored;
    std::filesystem::remove_all(tabulo::test::GuiTestFolder(), ignored);
    if (!found) {
        std::cerr << "no test class named " << only << "\n";
        return 2;
    }
    return failures == 0 ? 0 : 1;
}
