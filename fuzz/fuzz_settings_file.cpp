// The settings file's parser: any bytes parse without harm, and what it writes parses back clean.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "settings/RegistryTree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bool damaged = false;
    const std::string written =
        tabulo::RegistryTree::Parse(std::string_view(reinterpret_cast<const char*>(data), size), damaged).Serialize();
    bool damagedAgain = false;
    if (tabulo::RegistryTree::Parse(written, damagedAgain).Serialize() != written || damagedAgain) std::abort();
    return 0;
}
