// Archive member listing through libarchive, from memory: every format and filter it is asked
// to read.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "metadata/ArchiveMembers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tabulo::ListArchiveMembers(tabulo::MemorySource(std::string_view(reinterpret_cast<const char*>(data), size)));
    return 0;
}
