/*
 * Keeps the module's digital inputs and outputs as single bits spread over two 16-bit words, and
 * packs the whole image into the 24 bytes that a register read returns. The setters and getters
 * check the index first and then share one pair of bit helpers, which do no range check of their
 * own.
 */
#include "sim/IoImage.h"

namespace sim {
namespace {

// Indices 0 to 15 land in `low`, higher ones in `high`: index 18 becomes bit 2 of `high`, mask
// 0x0004.
void SetBit(std::uint16_t& low, std::uint16_t& high, int index, bool on) {
    std::uint16_t& word = index < 16 ? low : high;
    const auto mask = static_cast<std::uint16_t>(1U << (index % 16));
    word = static_cast<std::uint16_t>(on ? word | mask : word & ~mask);
}

bool Bit(std::uint16_t low, std::uint16_t high, int index) {
    const std::uint16_t word = index < 16 ? low : high;
    return (word >> (index % 16) & 1U) != 0;
}

void PutWord(std::array<std::uint8_t, 24>& out, std::size_t at, std::uint16_t v) {
    out[at] = static_cast<std::uint8_t>(v >> 8);
    out[at + 1] = static_cast<std::uint8_t>(v & 0xFFU);
}

}  // namespace

void IoImage::SetInput(int index, bool on) {
    if (index >= 0 && index < kInputs) SetBit(inputs0, inputs1, index, on);
}

bool IoImage::Input(int index) const {
    return index >= 0 && index < kInputs && Bit(inputs0, inputs1, index);
}

void IoImage::SetOutput(int index, bool on) {
    if (index >= 0 && index < kOutputs) SetBit(outputs0, outputs1, index, on);
}

bool IoImage::Output(int index) const {
    return index >= 0 && index < kOutputs && Bit(outputs0, outputs1, index);
}

std::array<std::uint8_t, 24> EncodeIoImage(const IoImage& io, std::uint8_t hardwareAddress) {
    std::array<std::uint8_t, 24> out{};
    PutWord(out, 0, io.inputs0);
    PutWord(out, 2, io.inputs1);
    PutWord(out, 4, io.outputs0);
    PutWord(out, 6, io.outputs1);
    PutWord(out, 8, io.aq0Value);
    PutWord(out, 10, io.aq1Value);
    out[12] = hardwareAddress;
    // The hardware address fills a single byte, so the counters start at odd offsets.
    PutWord(out, 13, io.di22Count);
    PutWord(out, 15, io.di23Count);
    PutWord(out, 17, io.di21Count);
    PutWord(out, 19, io.di20Count);
    // Bytes 22 and 23 keep the zeros of the initialiser.
    out[21] = io.batteryTenths;
    return out;
}

}  // namespace sim
