#pragma once
// The module's I/O image as the read of 12 registers from 0x2714 reports it.

#include <array>
#include <cstddef>
#include <cstdint>

namespace sim {

// The high-speed inputs and outputs as the tool last started, stopped and set them.
struct HighSpeedState {
    bool di20 = false;  // inputs counting
    bool di21 = false;
    bool di22 = false;
    bool di23 = false;
    bool q00 = false;  // outputs running
    bool q01 = false;
    std::uint16_t q00Value = 0;  // output values
    std::uint16_t q01Value = 0;
};

struct IoImage {
    static constexpr int kInputs = 24;   // I00 to I23
    static constexpr int kOutputs = 21;  // Q00 to Q15, AQ0 and AQ1 as outputs, Q18 to Q20

    std::uint16_t inputs0 = 0;   // bits 0-15: I00 to I15
    std::uint16_t inputs1 = 0;   // bits 0-7: I16 to I23
    std::uint16_t outputs0 = 0;  // bits 0-15: Q00 to Q15
    std::uint16_t outputs1 = 0;  // bit 0 AQ0 as output, bit 1 AQ1 as output, bits 2-4 Q18 to Q20
    std::uint16_t aq0Value = 0;  // raw analogue values
    std::uint16_t aq1Value = 0;
    std::uint16_t di20Count = 0;  // high-speed input counters
    std::uint16_t di21Count = 0;
    std::uint16_t di22Count = 0;
    std::uint16_t di23Count = 0;
    std::uint8_t batteryTenths = 36;  // battery voltage in 0.1 V
    HighSpeedState highSpeed;         // 0xA0 starts and stops, 0xA1 sets the values
    // The calibration point each analogue output was last driven to by 0x02 (0 zero, 1 full
    // scale); -1 while none was.
    std::array<int, 2> aqDrivenPoint{-1, -1};

    // Input `index` (0 to 23) and output `index` (0 to 20, numbered as the bits above run);
    // indices out of range are ignored and read as off.
    void SetInput(int index, bool on);
    bool Input(int index) const;
    void SetOutput(int index, bool on);
    bool Output(int index) const;
};

// The 24 data bytes of the answer: the six words (inputs 0 and 1, outputs 0 and 1, AQ0, AQ1),
// the hardware address, the DI22, DI23, DI21 and DI20 counters, the battery byte and two
// zero bytes. Words are big-endian, as Modbus registers are.
std::array<std::uint8_t, 24> EncodeIoImage(const IoImage& io, std::uint8_t hardwareAddress);

}  // namespace sim
