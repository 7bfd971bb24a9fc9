#pragma once

#include <dlfcn.h>
#include <link.h>

#include <cstddef>
#include <string_view>

// Mesa's driver keeps a little of what frame buffer objects leave behind
// until it is unloaded, and it is unloaded before the leak check at exit,
// which then cannot name it. Kept loaded, its allocations are named and the
// suppressions of the driver's own leaks hold.
inline void KeepGlDriverLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const std::string_view name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            if (name.find("_dri.so") != std::string_view::npos ||
                name.find("libgallium") != std::string_view::npos) {
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}
