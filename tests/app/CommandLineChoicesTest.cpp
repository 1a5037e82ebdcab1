#include "app/CommandLineChoices.h"

#include <gtest/gtest.h>

namespace tabulo {
namespace {

TEST(CommandLineChoices, AnIncludeBoxSetByNameKeepsTheWindowsAgreeing) {
    ProgramWindows program(nullptr);
    program.StartUp();
    // A given pattern means advanced mode, which takes the Advanced window's boxes over: "Date" is
    // ticked there. The explicit assignment has the last word, and "Time" must follow it everywhere.
    const ListSettings settings =
        ApplyCommandLine({{"IncludeDate", "off"}, {"ActivePattern", "%NAME %DATE %TIME"}}, program);
    EXPECT_FALSE(settings.IncludeDate);
    EXPECT_FALSE(program.main.TimeEnabled());
    EXPECT_FALSE(program.mode.InclTimeEnabled());
}

}  // namespace
}  // namespace tabulo
