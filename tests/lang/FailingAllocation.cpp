#include <new>

#include "LanguageFiles.h"

// The program asks for its large buffers with the nothrow forms; replacing
// them here lets a test make them fail. They forward to the ordinary forms so
// that every delete still matches its allocation.
namespace {
int failuresLeft = 0;

bool FailThisOne() {
    if (failuresLeft > 0) {
        --failuresLeft;
        return true;
    }
    return false;
}
}  // namespace

void FailNothrowAllocations(int count) {
    failuresLeft = count;
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (FailThisOne()) {
        return nullptr;
    }
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (FailThisOne()) {
        return nullptr;
    }
    try {
        return ::operator new[](size);
    } catch (...) {
        return nullptr;
    }
}
