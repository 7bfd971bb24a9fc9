// libFuzzer target for the language file reader: any bytes at all must load
// without a fault, be accepted exactly when they begin with the byte order
// mark, and never remove a text that was there before.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "lang/LanguageTable.h"

namespace {
// The reader takes a path, so every input goes through one scratch file.
struct ScratchFile {
    std::string path = "/tmp/quarvel-fuzz-" + std::to_string(getpid()) + ".lang";
    ~ScratchFile() { std::remove(path.c_str()); }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchFile scratch;
    const std::string& path = scratch.path;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return 0;
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    LanguageTable table;
    table.SetDefaults();
    int result = table.LoadFile(path.c_str());
    bool marked = size >= 2 && data[0] == 0xFF && data[1] == 0xFE;
    if (result != (marked ? 1 : 0)) {
        std::abort();
    }
    for (const BuiltInText& entry : BUILT_IN_TEXTS) {
        if (table.Entries().count(entry.key) != 1) {
            std::abort();
        }
    }
    return 0;
}
