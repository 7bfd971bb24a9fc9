/*
 * Turns a QImage into the bytes of a bitmap file and puts them on disk. WriteBitmap24 builds the
 * whole file in memory, then hands it to WriteBytes, which first has MakeFoldersFor create the
 * parent folders. Failure at either disk step comes back as false.
 */
#include "tools/art/ArtCommon.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace art {

namespace {

// Stores the low byte first whatever the host's byte order; the vector must already reach past at
// + 1.
void Put16(std::vector<unsigned char>& out, std::size_t at, std::uint32_t v) {
    out[at] = static_cast<unsigned char>(v & 0xFF);
    out[at + 1] = static_cast<unsigned char>((v >> 8) & 0xFF);
}

void Put32(std::vector<unsigned char>& out, std::size_t at, std::uint32_t v) {
    Put16(out, at, v & 0xFFFF);
    Put16(out, at + 2, v >> 16);
}

}  // namespace

bool MakeFoldersFor(const std::string& path) {
    std::error_code error;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent, so there is nothing to create.
    if (parent.empty()) {
        return true;
    }
    std::filesystem::create_directories(parent, error);
    return !error;
}

bool WriteBytes(const std::string& path, const void* data, std::size_t size) {
    if (!MakeFoldersFor(path)) {
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    // Checked after close, so a failed open, write or final flush all give false.
    return out.good();
}

bool WriteBitmap24(const std::string& path, const QImage& image) {
    // Fixes four bytes per pixel, which the QRgb cast below relies on.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const auto width = static_cast<std::uint32_t>(rgb.width());
    const auto height = static_cast<std::uint32_t>(rgb.height());
    // Rounds up to a multiple of four: width 5 gives 15 + 3 = 18, masked to 16.
    const std::uint32_t stride = (width * 3 + 3) & ~3u;
    const std::uint32_t dataSize = stride * height;
    // Zero filling also supplies the row padding, which the loop never writes.
    std::vector<unsigned char> out(54 + dataSize, 0);
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 2, 54 + dataSize);
    Put32(out, 10, 54);
    Put32(out, 14, 40);
    Put32(out, 18, width);
    Put32(out, 22, height);
    Put16(out, 26, 1);
    Put16(out, 28, 24);
    Put32(out, 30, 0);
    Put32(out, 34, dataSize);
    Put32(out, 38, 2835);  // 72 dots per inch
    Put32(out, 42, 2835);
    for (std::uint32_t row = 0; row < height; ++row) {
        const auto* line =
            reinterpret_cast<const QRgb*>(rgb.constScanLine(static_cast<int>(height - 1 - row)));
        unsigned char* target = out.data() + 54 + row * stride;
        for (std::uint32_t x = 0; x < width; ++x) {
            target[3 * x] = static_cast<unsigned char>(qBlue(line[x]));
            target[3 * x + 1] = static_cast<unsigned char>(qGreen(line[x]));
            target[3 * x + 2] = static_cast<unsigned char>(qRed(line[x]));
        }
    }
    return WriteBytes(path, out.data(), out.size());
}

}  // namespace art
