/*
 * Builds the request frames the tool sends to modules and formats bytes as hex. Nearly all
 * requests go through BuildFrame, which puts address and function in front of the payload and the
 * CRC behind it. HardwareVersionRequest is the exception, with fixed marker bytes and its own
 * check bytes. Register numbers, counts and values are split high byte first, while the CRC goes
 * low byte first.
 */
#include "link/Frames.h"

#include "link/Crc.h"

namespace devlink {

Frame BuildFrame(std::uint8_t address, std::uint8_t function,
                 std::span<const std::uint8_t> payload) {
    Frame frame;
    frame.reserve(payload.size() + 4);
    frame.push_back(address);
    frame.push_back(function);
    frame.insert(frame.end(), payload.begin(), payload.end());
    // Taken before the frame grows: the CRC covers these bytes, and ComputeCrc needs the two extra
    // ones to exist already.
    const auto length = static_cast<std::uint16_t>(frame.size());
    frame.resize(frame.size() + 2);
    ComputeCrc(frame, length);
    return frame;
}

// Start and count go high byte first, so register 300 is sent as 01 2C.
Frame ReadRegisters(std::uint8_t address, std::uint16_t start, std::uint16_t count) {
    const std::uint8_t payload[] = {
        static_cast<std::uint8_t>(start >> 8), static_cast<std::uint8_t>(start & 0xFFU),
        static_cast<std::uint8_t>(count >> 8), static_cast<std::uint8_t>(count & 0xFFU)};
    return BuildFrame(address, fn::kReadRegisters, payload);
}

Frame IdentifyPoll(std::uint8_t address) {
    return BuildFrame(address, fn::kIdentify);
}

Frame IoPoll(std::uint8_t address) {
    return ReadRegisters(address, kIoImageRegister, kIoImageCount);
}

Frame DeviceVersionRead(std::uint8_t address) {
    return ReadRegisters(address, kDeviceVersionRegister, 1);
}

Frame ParameterRead(std::uint8_t address) {
    return BuildFrame(address, fn::kParameterRead);
}

Frame ClockRead(std::uint8_t address) {
    return BuildFrame(address, fn::kClockRead);
}

// Takes no address from the caller; the request always goes to address 0.
Frame BootVersionRead() {
    return BuildFrame(0, fn::kBootVersion);
}

Frame OutputImageWrite(std::uint8_t address, std::uint16_t outputs0, std::uint16_t outputs1,
                       std::uint16_t aq0Value, std::uint16_t aq1Value) {
    constexpr std::uint16_t kOutputWords = 4;
    // Start register, word count 4 and byte count 8, then the four words, making 17 bytes with
    // header and CRC. The start is the register that IoPoll reads from, and the byte count must
    // follow the number of words in the loop below.
    std::vector<std::uint8_t> payload = {static_cast<std::uint8_t>(kIoImageRegister >> 8),
                                         static_cast<std::uint8_t>(kIoImageRegister & 0xFFU), 0x00,
                                         kOutputWords, kOutputWords * 2};
    for (const std::uint16_t word : {outputs0, outputs1, aq0Value, aq1Value}) {
        payload.push_back(static_cast<std::uint8_t>(word >> 8));
        payload.push_back(static_cast<std::uint8_t>(word & 0xFFU));
    }
    return BuildFrame(address, fn::kWriteRegisters, payload);
}

Frame AqPointOutput(std::uint8_t address, std::uint8_t channel, std::uint8_t point) {
    // Channel and point land at frame bytes 3 and 5, where DescribeFrame's request details look
    // for them.
    const std::uint8_t payload[] = {0x00, channel, 0x00, point};
    return BuildFrame(address, fn::kAqPoint, payload);
}

// Uses the same function code as AqPointOutput; the value appended after the item makes the frame
// 10 bytes long instead of 8.
Frame AqCalibrationValue(std::uint8_t address, std::uint8_t channel, std::uint8_t item,
                         std::uint16_t value) {
    const std::uint8_t payload[] = {0x00,
                                    channel,
                                    0x00,
                                    item,
                                    static_cast<std::uint8_t>(value >> 8),
                                    static_cast<std::uint8_t>(value & 0xFFU)};
    return BuildFrame(address, fn::kAqPoint, payload);
}

Frame HardwareVersionRequest() {
    Frame frame = {0x55, 0x55, 0x15, 0x00, 0x00, 0xAA, 0xAA};
    // The two check bytes are the CRC of the single byte 0x15, in wire order.
    const std::uint16_t crc = Crc16(std::span(frame).subspan(2, 1));
    frame[3] = static_cast<std::uint8_t>(crc & 0xFFU);
    frame[4] = static_cast<std::uint8_t>(crc >> 8);
    return frame;
}

std::string HexText(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    // Three characters for each byte, as the space also follows the last one: 01 A0 becomes "01 A0
    // ". Empty input gives an empty string.
    text.reserve(bytes.size() * 3);
    for (std::uint8_t b : bytes) {
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 0x0FU]);
        text.push_back(' ');
    }
    return text;
}

}  // namespace devlink
