// What the production chain takes from outside before it downloads anything: the first byte
// chooses the reader, the rest is its input.
// - 0: the order's boot version, which names the boot image file. An accepted version must
//   name a file of the current directory only ("./" + version + ".bin").
// - 1: an image from the factory database. A downloadable image must cut into packets that
//   hold it whole, in order, filled up with 0xFF.

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "factory/production/OrderedImage.h"
#include "upgrade/ProgramImage.h"

namespace {

void CheckBootVersion(std::string_view version) {
    if (!factory::IsPlainFileStem(version)) return;
    const bool leavesTheDirectory = version.front() == '.' ||
                                    version.find_first_of("/\\:") != std::string_view::npos ||
                                    version.find('\0') != std::string_view::npos;
    if (leavesTheDirectory) __builtin_trap();
}

void CheckImage(const factory::Bytes& image) {
    if (!factory::IsDownloadableImage(image)) return;
    const upgrade::ProgramPackets packets = upgrade::CutIntoPackets(image);
    if (packets.size() * upgrade::kPacketSize < image.size() ||
        packets.size() * upgrade::kPacketSize >= image.size() + upgrade::kPacketSize) {
        __builtin_trap();
    }
    for (std::size_t i = 0; i < packets.size() * upgrade::kPacketSize; ++i) {
        const std::uint8_t expected = i < image.size() ? image[i] : upgrade::kPacketFill;
        if (packets[i / upgrade::kPacketSize][i % upgrade::kPacketSize] != expected) {
            __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t* rest = data + 1;
    if (data[0] % 2 == 0) {
        CheckBootVersion(std::string_view(reinterpret_cast<const char*>(rest), size - 1));
    } else {
        CheckImage(factory::Bytes(rest, rest + (size - 1)));
    }
    return 0;
}
