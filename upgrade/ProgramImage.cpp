/*
 * Loads a program image from disk and slices it into fixed-size packets. The file is first read
 * into one buffer in memory, the size checks run on that buffer, and the caller's packets are
 * assigned only once they have passed.
 */
#include "upgrade/ProgramImage.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/File.h"

namespace upgrade {
namespace {

struct FileCloser {
    // A unique_ptr calls its deleter only for a non-null pointer, so a failed open never reaches
    // fclose.
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Up to `limit` bytes of `file`; false when reading fails.
bool ReadUpTo(std::FILE* file, std::size_t limit, std::vector<std::uint8_t>& bytes) {
    constexpr std::size_t kChunk = 64 * 1024;
    while (bytes.size() < limit) {
        const std::size_t start = bytes.size();
        // The buffer grows by a chunk before the read and shrinks afterwards to what arrived, so a
        // short read leaves no stray zero bytes in the image.
        bytes.resize(std::min(limit, start + kChunk));
        const std::size_t got = std::fread(bytes.data() + start, 1, bytes.size() - start, file);
        bytes.resize(start + got);
        // Zero bytes mean either the end of the file or an error, and ferror tells them apart.
        if (got == 0) return std::ferror(file) == 0;
    }
    return true;
}

}  // namespace

ProgramPackets CutIntoPackets(std::span<const std::uint8_t> image) {
    // Rounds up: 1025 bytes give (1025 + 511) / 512 = 3 packets, the last holding 1 image byte and
    // 511 fill bytes.
    ProgramPackets packets((image.size() + kPacketSize - 1) / kPacketSize);
    for (std::size_t i = 0; i < packets.size(); ++i) {
        const auto piece = image.subspan(i * kPacketSize);
        const std::size_t length = std::min(kPacketSize, piece.size());
        ProgramPacket& packet = packets[i];
        std::copy_n(piece.begin(), length, packet.begin());
        std::fill(packet.begin() + static_cast<std::ptrdiff_t>(length), packet.end(), kPacketFill);
    }
    return packets;
}

ImageRead ReadProgramImage(const std::string& utf8Path, ProgramPackets& packets) {
    const std::unique_ptr<std::FILE, FileCloser> file(platform::OpenFile(utf8Path, "rb"));
    if (!file) return ImageRead::CannotOpen;
    std::vector<std::uint8_t> image;
    // One byte past the limit tells a file that is too large from one that just fits.
    if (!ReadUpTo(file.get(), kLargestImage + 1, image)) return ImageRead::CannotOpen;
    if (image.empty()) return ImageRead::Empty;
    if (image.size() > kLargestImage) return ImageRead::TooLarge;
    packets = CutIntoPackets(image);
    return ImageRead::Read;
}

}  // namespace upgrade
