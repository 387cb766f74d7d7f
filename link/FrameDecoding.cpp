/*
 * Turns a raw frame into one line of Chinese text for the traffic record. DescribeFrame first
 * sorts out the two kinds of block that do not fit the usual layout, then looks up the function
 * byte in a name table and adds details from RequestDetail or AnswerDetail, depending on the
 * direction. Those helpers read the function byte unchecked, so they rely on the length test made
 * before them.
 */
#include "link/FrameDecoding.h"

#include <array>
#include <cstdio>

#include "link/Frames.h"
#include "link/Reply.h"
#include "platform/CodePage936.h"

namespace devlink {
namespace {

// Serves both the lookup in DescribeFrame and the list handed out by KnownFunctions, which
// promises code order; a new entry must be put in its place.
constexpr KnownFunction kFunctionNames[] = {
    {fn::kAqPoint, "模拟量输出命令"},
    {fn::kReadRegisters, "读保持寄存器"},
    {fn::kWriteRegisters, "写多个寄存器"},
    {fn::kIdentify, "扫描模块"},
    {fn::kClockWrite, "写时钟"},
    {fn::kClockRead, "读时钟"},
    {fn::kRunLedTest, "Run灯测试"},
    {fn::kSlave, "从设备参数"},
    {fn::kParameterWrite, "写模块参数"},
    {fn::kParameterRead, "读模块参数"},
    {fn::kRamTest, "RAM测试"},
    {fn::kClearProgram, "清除PLC程序"},
    {fn::kLedBoardDetect, "灯板检测"},
    {fn::kEnterDownload, "进入下载"},
    {fn::kPacketCount, "程序包数"},
    {fn::kProgramPacket, "程序数据包"},
    {fn::kBootVersion, "读Boot版本"},
    {fn::kForceRun, "强制运行"},
    {fn::kHardwareVersionWrite, "写硬件版号和设备序号"},
    {fn::kRestoreDefaults, "恢复默认参数"},
    {fn::kSaveParameters, "备份系统参数"},
    {fn::kRestoreParameters, "恢复参数"},
    {fn::kZigbeeTest, "ZigBee测试"},
    {fn::kZigbeeRead, "读ZigBee配置"},
    {fn::kZigbeeWrite, "写ZigBee配置"},
    {fn::kHighSpeedStart, "高速输入输出启停"},
    {fn::kHighSpeedValues, "高速输出值"},
    {fn::kRedundancyRead, "读冗余参数"},
    {fn::kRedundancyWrite, "写冗余参数"},
    {fn::kRetentionRead, "读SM区参数"},
    {fn::kRetentionWrite, "写SM区参数"},
    {fn::kControlRead, "读控制参数"},
    {fn::kControlWrite, "写控制参数"},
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

// High byte first. The caller must have checked that at + 1 lies inside the frame.
unsigned Word(std::span<const std::uint8_t> f, std::size_t at) {
    return static_cast<unsigned>(f[at] << 8 | f[at + 1]);
}

// What the payload says, for the functions whose payload a support engineer reads first.
std::string RequestDetail(std::span<const std::uint8_t> f) {
    switch (f[1]) {
        case fn::kReadRegisters:
        case fn::kWriteRegisters:
            // Eight bytes are address, function, two words and the CRC. Payload bytes 00 10 00 02
            // read as register 0x0010, count 2.
            return f.size() >= 8
                       ? ", 寄存器 " + Hex4(Word(f, 2)) + ", 数量 " + std::to_string(Word(f, 4))
                       : "";
        case fn::kAqPoint:
            return f.size() >= 6 ? ", AQ" + std::to_string(f[3]) + " 项 " + Hex2(f[5]) : "";
        case fn::kSlave:
            return f.size() >= 5 ? std::string(f[2] == 0 ? ", 读" : ", 写") + " 第 " +
                                       std::to_string(f[3]) + " 项"
                                 : "";
        case fn::kPacketCount:
            // This count is sent low byte first, unlike the register words: 2C 01 means 300
            // packets.
            return f.size() >= 6 ? ", " + std::to_string(f[2] | f[3] << 8) + " 包" : "";
        case fn::kRestoreParameters:
            // The length tells the two forms apart: a frame of seven bytes or more carries a mask
            // at byte 4, a shorter one is described as restoring everything.
            return f.size() >= 7 ? ", 选中, 掩码 " + Hex2(f[4]) : ", 全部";
        case fn::kForceRun:
            return f.size() >= 5 ? std::string(f[2] != 0 ? ", 开" : ", 关") : "";
        default:
            return "";
    }
}

std::string AnswerDetail(std::span<const std::uint8_t> f) {
    // The model name fills bytes 9 to 16, so 17 bytes are needed. It is GBK text padded with
    // spaces in front, which are dropped before the conversion.
    if (f[1] == fn::kIdentify && f.size() >= 17) {
        std::string model(f.begin() + 9, f.begin() + 17);
        while (!model.empty() && model.front() == ' ') model.erase(model.begin());
        return ", 型号 " + platform::GbkToUtf8(model);
    }
    if (f[1] == fn::kReadRegisters && f.size() >= 3) {
        return ", 数据 " + std::to_string(f[2]) + " 字节";
    }
    return "";
}

}  // namespace

std::string DescribeFrame(std::span<const std::uint8_t> frame, bool fromTool) {
    // Tested first, because this framing has no address and function bytes and would otherwise be
    // described by a meaningless code.
    if (IsHardwareVersionFrame(frame)) {
        return fromTool ? "读硬件版号" : "硬件版号应答 \"" + HardwareVersionText(frame) + "\"";
    }
    if (!fromTool && IsBootLoaderAnswer(frame)) {
        return "0x11 Boot扫描应答, 版本 " + BootVersionText(frame[3]);
    }
    // From here on bytes 0 and 1 are read as address and function. An unlisted code keeps the
    // default name and is still shown in hex.
    if (frame.size() < 2) return std::to_string(frame.size()) + " 字节, 不足一帧";
    const char* name = "未知功能码";
    for (const KnownFunction& entry : kFunctionNames) {
        if (entry.code == frame[1]) name = entry.name;
    }
    std::string text = Hex2(frame[1]) + " " + name + (fromTool ? "" : "应答");
    text += ", 地址 " + std::to_string(frame[0]);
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
