/*
 * Turns the parameter block into request bytes and answer bytes back into values. PayloadWriter
 * and AnswerReader let both directions use positions counted from the start of the frame, address
 * byte included. The block's own fields sit at the same positions, 2 to 20, both ways; after that
 * the two layouts differ and each has its own list. The readers return nothing for a short reply,
 * while the identity request returns a refusal text in place of a frame.
 */
#include "module/parameters/ParameterFrames.h"

#include <vector>

#include "platform/CodePage936.h"

namespace module {
namespace {

// The highest position written is 40, so request positions 41 to 49 go out as the zeros the buffer
// starts with.
constexpr std::size_t kWritePayload = 48;
constexpr std::size_t kAnswerLength = 55 + 2;        // the block, then the CRC
constexpr std::size_t kVersionAnswerLength = 5 + 2;  // address, 0x03, count, register, CRC
constexpr std::size_t kIdentityText = 16;
constexpr std::size_t kShortestHardwareVersion = 14;
constexpr std::uint8_t kPort2Marker[] = {0x55, 0xAA};

// Builds the write payload; positions are those of the request frame, which starts two bytes
// before the payload.
class PayloadWriter {
  public:
    PayloadWriter() : bytes_(kWritePayload, 0) {}

    // Keeps the low 8 bits of `v`: 300 goes out as 44. Since at - 2 indexes the payload, `at` must
    // lie between 2 and 49.
    void U8(std::size_t at, std::uint32_t v) { bytes_[at - 2] = static_cast<std::uint8_t>(v); }
    void U16(std::size_t at, std::uint32_t v) {
        U8(at, v & 0xFFU);
        U8(at + 1, (v >> 8) & 0xFFU);
    }
    // Low half first: 0x12345678 goes out as 78 56 34 12.
    void U32(std::size_t at, std::uint32_t v) {
        U16(at, v & 0xFFFFU);
        U16(at + 2, v >> 16);
    }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

  private:
    std::vector<std::uint8_t> bytes_;
};

// Reads the answer at its frame positions.
class AnswerReader {
  public:
    explicit AnswerReader(std::span<const std::uint8_t> reply) : reply_(reply) {}

    // There is no bounds check in the reader, so the reply's length must be tested before anything
    // is read, as ReadParameterAnswer does.
    std::uint8_t U8(std::size_t at) const { return reply_[at]; }
    std::uint16_t U16(std::size_t at) const {
        return static_cast<std::uint16_t>(reply_[at] | reply_[at + 1] << 8);
    }
    std::int32_t I32(std::size_t at) const {
        // Put together as unsigned because the top byte may set the sign bit; FF FF FF FF becomes
        // -1.
        const auto bits =
            static_cast<std::uint32_t>(U16(at)) | static_cast<std::uint32_t>(U16(at + 2)) << 16;
        return static_cast<std::int32_t>(bits);
    }

  private:
    std::span<const std::uint8_t> reply_;
};

// ReadBlockFields takes the same fields from the same positions, so a field moved here must move
// there too. The analogue zero and full-scale points are not part of this request; they have
// calibration requests of their own.
void WriteBlockFields(PayloadWriter& w, const CModulePara& p) {
    w.U8(2, p.softAddress);
    w.U32(3, static_cast<std::uint32_t>(p.serialNumber));
    w.U16(7, p.productionYear);
    w.U8(9, p.productionMonth);
    w.U8(10, p.productionDay);
    w.U8(11, p.productionHour);
    w.U8(12, p.productionMinute);
    w.U8(13, p.productionSecond);
    w.U8(14, p.port1Format);
    w.U8(15, p.port1Protocol);
    w.U8(16, p.port2Format);
    w.U8(17, p.port2Protocol);
    w.U8(18, p.port1Role);
    w.U8(19, p.port2Role);
    w.U8(20, p.aqFlags);
}

// Positions here do not match the answer's: debounce is at 21 in the request but at 43 in the
// answer, where 21 holds the hardware address. Values are cut to their width without notice, so
// ranges must be checked before, as WriteParameters does with FirstRefusal.
void WriteNumbers(PayloadWriter& w, const ParameterNumbers& n) {
    w.U16(21, n.debounce);
    w.U8(23, n.port1ErrorCount);
    w.U16(24, n.port1TimeInterval);
    w.U16(26, n.port1WaitTime);
    w.U16(28, n.recoveryWord);
    w.U16(30, n.recoveryScan);
    w.U8(32, n.port1Interval);
    w.U8(33, n.port2Interval);
    w.U8(34, kPort2Marker[0]);
    w.U8(35, kPort2Marker[1]);
    w.U8(36, n.port2ErrorCount);
    w.U16(37, n.port2TimeInterval);
    w.U16(39, n.port2WaitTime);
}

CModulePara ReadBlockFields(const AnswerReader& r) {
    CModulePara p;
    p.softAddress = r.U8(2);
    p.serialNumber = r.I32(3);
    p.productionYear = r.U16(7);
    p.productionMonth = r.U8(9);
    p.productionDay = r.U8(10);
    p.productionHour = r.U8(11);
    p.productionMinute = r.U8(12);
    p.productionSecond = r.U8(13);
    p.port1Format = r.U8(14);
    p.port1Protocol = r.U8(15);
    p.port2Format = r.U8(16);
    p.port2Protocol = r.U8(17);
    p.port1Role = r.U8(18);
    p.port2Role = r.U8(19);
    p.aqFlags = r.U8(20);
    // Position 21 is passed over because ReadParameterAnswer stores it outside the block, as the
    // hardware address.
    p.aq0Zero = r.U16(22);
    p.aq0Full = r.U16(24);
    p.aq1Zero = r.U16(26);
    p.aq1Full = r.U16(28);
    return p;
}

// `text` with '0' in front up to 16 bytes.
std::string PadToSixteen(std::string text) {
    // The test also keeps the unsigned subtraction from wrapping when the text is longer than 16
    // bytes.
    if (text.size() < kIdentityText) text.insert(0, kIdentityText - text.size(), '0');
    return text;
}

}  // namespace

devlink::Frame ParameterWriteRequest(std::uint8_t address, const CModulePara& para,
                                     const ParameterNumbers& numbers) {
    PayloadWriter writer;
    WriteBlockFields(writer, para);
    WriteNumbers(writer, numbers);
    return devlink::BuildFrame(address, devlink::fn::kParameterWrite, writer.bytes());
}

std::optional<ParameterAnswer> ReadParameterAnswer(std::span<const std::uint8_t> reply) {
    // The last position read below is 54, the upper byte of the flash flags, so this one test
    // covers all the reads.
    if (reply.size() < kAnswerLength) return std::nullopt;
    const AnswerReader r(reply);
    ParameterAnswer a;
    a.para = ReadBlockFields(r);
    a.hardwareAddress = r.U8(21);
    a.port1ErrorCount = r.U8(32);
    a.port1TimeInterval = r.U16(33);
    a.port1WaitTime = r.U16(35);
    a.recoveryWord = r.U16(37);
    a.recoveryScan = r.U16(39);
    a.port1Interval = r.U8(41);
    a.port2Interval = r.U8(42);
    a.debounce = r.U16(43);
    a.forceRun = r.U8(45);
    a.port2ErrorCount = r.U8(48);
    a.port2TimeInterval = r.U16(49);
    a.port2WaitTime = r.U16(51);
    a.flashFlags = r.U16(53);
    return a;
}

std::optional<std::uint16_t> ReadDeviceVersion(std::span<const std::uint8_t> reply) {
    if (reply.size() < kVersionAnswerLength) return std::nullopt;
    // High byte first, unlike the block's fields: 0x01 0x02 gives 258.
    return static_cast<std::uint16_t>(reply[3] << 8 | reply[4]);
}

IdentityWrite HardwareIdentityRequest(std::string_view hardwareVersion,
                                      std::string_view deviceNumber) {
    const std::string version = platform::Utf8ToGbk(hardwareVersion);
    // Lengths are counted in converted bytes, so a Chinese character counts as two. An empty
    // version is refused here, whereas an empty device number passes its check and goes out as
    // sixteen '0' characters.
    if (version.size() < kShortestHardwareVersion || version.size() > kIdentityText) {
        return {{}, kHardwareVersionLengthText};
    }
    const std::string number = platform::Utf8ToGbk(deviceNumber);
    if (number.size() > kIdentityText) return {{}, kDeviceNumberTooLongText};
    std::vector<std::uint8_t> payload;
    // The checks above let nothing longer than 16 bytes through, so padding makes both texts
    // exactly 16 and the payload 32.
    for (const std::string& text : {PadToSixteen(version), PadToSixteen(number)}) {
        payload.insert(payload.end(), text.begin(), text.end());
    }
    return {devlink::BuildFrame(0, devlink::fn::kHardwareVersionWrite, payload), {}};
}

}  // namespace module
