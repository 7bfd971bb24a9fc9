// quarvel-settings-read FILE number|text NAME: prints the stored value, or
// exits 1 when there is none.
#include <cstdio>
#include <cstring>
#include <string>

#include "store/Registry.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FILE number|text NAME\n", argv[0]);
        return 2;
    }
    utlRegistry registry(argv[1]);
    std::u16string name(argv[3], argv[3] + std::strlen(argv[3]));
    if (std::strcmp(argv[2], "number") == 0) {
        std::uint32_t value = 0;
        if (!registry.ReadDword(name.c_str(), &value))
            return 1;
        std::printf("%u\n", value);
        return 0;
    }
    char16_t text[256] = {};
    if (!registry.ReadString(name.c_str(), text, 256))
        return 1;
    for (char16_t* unit = text; *unit != 0; ++unit) {
        std::putchar(*unit < 128 ? static_cast<char>(*unit) : '?');
    }
    std::putchar('\n');
    return 0;
}
