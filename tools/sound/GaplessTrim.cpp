#include "GaplessTrim.h"

#include <cstdint>

namespace {

// The checksum LAME puts over its header: CRC-16 with the reflected
// polynomial 0xA001, starting from 0.
std::uint16_t HeaderChecksum(const std::string& bytes, std::size_t from, std::size_t to) {
    std::uint16_t crc = 0;
    for (std::size_t i = from; i < to; ++i) {
        crc ^= static_cast<std::uint8_t>(bytes[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) != 0 ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001)
                                 : static_cast<std::uint16_t>(crc >> 1);
    }
    return crc;
}

std::uint32_t Byte(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint8_t>(bytes[at]);
}

std::uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
    return (Byte(bytes, at) << 24) | (Byte(bytes, at + 1) << 16) | (Byte(bytes, at + 2) << 8) |
           Byte(bytes, at + 3);
}

// Offsets inside LAME's own header, which follows the Xing/Info header.
constexpr std::size_t lameDelayAndPadding = 21;
constexpr std::size_t lameChecksum = 34;
constexpr std::size_t lameHeaderSize = 36;

}  // namespace

bool ExtendGaplessTrim(std::string& file, int lead, int tail, std::string& error) {
    std::size_t frame = 0;
    // Skip an ID3v2 tag; its size is stored in seven-bit bytes.
    if (file.size() >= 10 && file.compare(0, 3, "ID3") == 0) {
        frame = 10 + ((Byte(file, 6) << 21) | (Byte(file, 7) << 14) | (Byte(file, 8) << 7) |
                      Byte(file, 9));
    }
    if (file.size() < frame + 4 || Byte(file, frame) != 0xFF ||
        (Byte(file, frame + 1) & 0xE0) != 0xE0) {
        error = "no MPEG frame at the start of the file";
        return false;
    }
    const std::uint32_t version = (Byte(file, frame + 1) >> 3) & 3;  // 3: MPEG-1
    const bool mono = ((Byte(file, frame + 3) >> 6) & 3) == 3;
    const std::size_t sideInformation = version == 3 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    const std::size_t xing = frame + 4 + sideInformation;
    if (file.size() < xing + 8 ||
        (file.compare(xing, 4, "Xing") != 0 && file.compare(xing, 4, "Info") != 0)) {
        error = "no Xing/Info header in the first frame";
        return false;
    }
    const std::uint32_t fields = BigEndian32(file, xing + 4);
    std::size_t lame = xing + 8;
    if ((fields & 1) != 0)
        lame += 4;  // frame count
    if ((fields & 2) != 0)
        lame += 4;  // byte count
    if ((fields & 4) != 0)
        lame += 100;  // seek table
    if ((fields & 8) != 0)
        lame += 4;  // quality
    if (file.size() < lame + lameHeaderSize || file.compare(lame, 4, "LAME") != 0) {
        error = "no LAME header in the first frame";
        return false;
    }
    const std::size_t checksumAt = lame + lameChecksum;
    const auto stored =
        static_cast<std::uint16_t>((Byte(file, checksumAt) << 8) | Byte(file, checksumAt + 1));
    if (HeaderChecksum(file, frame, checksumAt) != stored) {
        error = "the LAME header's checksum does not match";
        return false;
    }

    const std::size_t counts = lame + lameDelayAndPadding;
    const std::uint32_t packed =
        (Byte(file, counts) << 16) | (Byte(file, counts + 1) << 8) | Byte(file, counts + 2);
    const long delay = static_cast<long>(packed >> 12) + lead;
    const long padding = static_cast<long>(packed & 0xFFF) + tail;
    if (lead < 0 || tail < 0 || delay > 0xFFF || padding > 0xFFF) {
        error = "the delay or padding would not fit in the LAME header";
        return false;
    }
    const auto repacked = static_cast<std::uint32_t>((delay << 12) | padding);
    file[counts] = static_cast<char>((repacked >> 16) & 0xFF);
    file[counts + 1] = static_cast<char>((repacked >> 8) & 0xFF);
    file[counts + 2] = static_cast<char>(repacked & 0xFF);

    const std::uint16_t checksum = HeaderChecksum(file, frame, checksumAt);
    file[checksumAt] = static_cast<char>(checksum >> 8);
    file[checksumAt + 1] = static_cast<char>(checksum & 0xFF);
    return true;
}
