#pragma once

#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace tabulo::test {

// The test classes of this binary by name; a file registers its class with a static
// RegisterGuiTest object, and main runs the class named by the first argument (all without one).
using GuiTestFactory = std::function<std::unique_ptr<QObject>()>;
std::map<std::string, GuiTestFactory>& GuiTests();

template <typename T>
struct RegisterGuiTest {
    explicit RegisterGuiTest(const char* name) {
        GuiTests()[name] = [] { return std::make_unique<T>(); };
    }
};

// A folder of this test process under the system's temporary folder, removed at exit.
const std::string& GuiTestFolder();

}  // namespace tabulo::test
