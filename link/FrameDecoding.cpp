#include "link/FrameDecoding.h"

#include <array>
#include <cstdio>

#include "link/Frames.h"
#include "link/Reply.h"

namespace devlink {
namespace {

constexpr KnownFunction kFunctionNames[] = {
    {fn::kAqPoint, "analogue output command"},
    {fn::kReadRegisters, "read registers"},
    {fn::kWriteRegisters, "write registers"},
    {fn::kIdentify, "identify"},
    {fn::kClockWrite, "write clock"},
    {fn::kClockRead, "read clock"},
    {fn::kRunLedTest, "run-LED test"},
    {fn::kSlave, "slave parameters"},
    {fn::kParameterWrite, "write parameter block"},
    {fn::kParameterRead, "read parameter block"},
    {fn::kRamTest, "RAM test"},
    {fn::kClearProgram, "clear program and run enable"},
    {fn::kLedBoardDetect, "LED-board detection"},
    {fn::kEnterDownload, "enter download"},
    {fn::kPacketCount, "program packet count"},
    {fn::kProgramPacket, "program packet"},
    {fn::kBootVersion, "read boot-loader version"},
    {fn::kForceRun, "force run"},
    {fn::kHardwareVersionWrite, "write hardware version and device number"},
    {fn::kRestoreDefaults, "restore defaults"},
    {fn::kSaveParameters, "save system parameters"},
    {fn::kRestoreParameters, "restore parameters"},
    {fn::kZigbeeTest, "ZigBee test"},
    {fn::kZigbeeRead, "read ZigBee configuration"},
    {fn::kZigbeeWrite, "write ZigBee configuration"},
    {fn::kHighSpeedStart, "high-speed I/O start/stop"},
    {fn::kHighSpeedValues, "high-speed output values"},
    {fn::kRedundancyRead, "read redundancy block"},
    {fn::kRedundancyWrite, "write redundancy block"},
    {fn::kRetentionRead, "read SM retention area"},
    {fn::kRetentionWrite, "write SM retention area"},
    {fn::kControlRead, "read control parameters"},
    {fn::kControlWrite, "write control parameters"},
};

std::string Hex2(unsigned value) {
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "0x%02X", value & 0xFFu);
    return text.data();
}

std::string Hex4(unsigned value) {
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "0x%04X", value & 0xFFFFu);
    return text.data();
}

unsigned Word(std::span<const std::uint8_t> f, std::size_t at) {
    return static_cast<unsigned>(f[at] << 8 | f[at + 1]);
}

// What the payload says, for the functions whose payload a support engineer reads first.
std::string RequestDetail(std::span<const std::uint8_t> f) {
    switch (f[1]) {
        case fn::kReadRegisters:
        case fn::kWriteRegisters:
            return f.size() >= 8
                       ? ", register " + Hex4(Word(f, 2)) + ", count " + std::to_string(Word(f, 4))
                       : "";
        case fn::kAqPoint:
            return f.size() >= 6 ? ", AQ" + std::to_string(f[3]) + " item " + Hex2(f[5]) : "";
        case fn::kSlave:
            return f.size() >= 5 ? std::string(f[2] == 0 ? ", read" : ", write") + " entry " +
                                       std::to_string(f[3])
                                 : "";
        case fn::kPacketCount:
            return f.size() >= 6 ? ", " + std::to_string(f[2] | f[3] << 8) + " packets" : "";
        case fn::kRestoreParameters:
            return f.size() >= 7 ? ", selected, mask " + Hex2(f[4]) : ", all";
        case fn::kForceRun:
            return f.size() >= 5 ? std::string(f[2] != 0 ? ", on" : ", off") : "";
        default:
            return "";
    }
}

std::string AnswerDetail(std::span<const std::uint8_t> f) {
    if (f[1] == fn::kIdentify && f.size() >= 17) {
        std::string model(f.begin() + 9, f.begin() + 17);
        while (!model.empty() && model.front() == ' ') model.erase(model.begin());
        return ", model " + model;
    }
    if (f[1] == fn::kReadRegisters && f.size() >= 3) {
        return ", " + std::to_string(f[2]) + " data bytes";
    }
    return "";
}

}  // namespace

std::string DescribeFrame(std::span<const std::uint8_t> frame, bool fromTool) {
    if (IsHardwareVersionFrame(frame)) {
        return fromTool ? "hardware-version read"
                        : "hardware-version answer \"" + HardwareVersionText(frame) + "\"";
    }
    if (!fromTool && IsBootLoaderAnswer(frame)) {
        return "0x11 boot-loader identify answer, version " + BootVersionText(frame[3]);
    }
    if (frame.size() < 2) return std::to_string(frame.size()) + " byte(s), too short for a frame";
    const char* name = "unknown function";
    for (const KnownFunction& entry : kFunctionNames) {
        if (entry.code == frame[1]) name = entry.name;
    }
    std::string text = Hex2(frame[1]) + " " + name + (fromTool ? "" : " answer");
    text += ", address " + std::to_string(frame[0]);
    text += fromTool ? RequestDetail(frame) : AnswerDetail(frame);
    return text;
}

std::optional<std::uint8_t> FrameFunction(std::span<const std::uint8_t> frame) {
    if (frame.size() < 2 || IsHardwareVersionFrame(frame)) return std::nullopt;
    return frame[1];
}

std::span<const KnownFunction> KnownFunctions() {
    return kFunctionNames;
}

}  // namespace devlink
