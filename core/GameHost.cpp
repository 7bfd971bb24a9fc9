#include "core/GameHost.h"

std::uint32_t gameSample = 0;
std::uint32_t victorySample = 0;
std::uint32_t destroySample = 0;

GameHost& NullGameHost() {
    static GameHost host;
    return host;
}
