#include "platform/FontConfigurationLoad.h"

#include <dlfcn.h>

#include <thread>

namespace {

// A start that ends at once still waits for the reading (a joining thread).
std::jthread loader;

// Qt links the library already; it is found here at run time, so that the
// program itself needs neither its headers nor a link of its own to it.
void Load() {
    void* library = dlopen("libfontconfig.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr) {
        return;
    }
    if (auto initialise = reinterpret_cast<int (*)()>(dlsym(library, "FcInit"))) {
        initialise();
    }
    // Kept open: its configuration lives in it until the program ends.
}

}  // namespace

void BeginLoadingFontConfiguration() {
    if (!loader.joinable()) {
        loader = std::jthread(Load);
    }
}
