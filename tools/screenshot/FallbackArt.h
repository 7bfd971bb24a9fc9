#pragma once

#include <string>

// Art for the screenshot when the build has no texture folder yet: cell
// shapes with a raised rim, digit, flag, question-mark and mine tiles, and a
// small sky picture, written as texture/texture.dat and texture/quarvel.bmp
// under folder.
bool WriteFallbackArt(const std::string& folder);
