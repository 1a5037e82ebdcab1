// The catalog import, from the file's bytes to the listed document: the bytes are handed over as
// a file in memory, read line by line as a catalog on disk is.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "catalog/CatalogImport.h"
#include "document/Document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int fd = ::memfd_create("catalog", MFD_CLOEXEC);
    if (fd < 0) return 0;
    if (::write(fd, data, size) == static_cast<ssize_t>(size)) {
        static const tabulo::Locale locale;
        tabulo::ListSettings settings;
        settings.ActivePattern = "%NAME %SIZE %DATE %COMM %PATH %DUSG";
        tabulo::RunState state;
        tabulo::Document document;
        tabulo::ListingServices services;
        services.locale = &locale;
        services.currentYear = 2024;
        tabulo::ImportCatalog(settings, state, document, services, "/proc/self/fd/" + std::to_string(fd));
    }
    ::close(fd);
    return 0;
}
