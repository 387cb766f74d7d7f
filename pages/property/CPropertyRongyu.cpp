/*
 * Translates the redundancy block between its frame layout and the grid: four general bytes, then
 * sixteen 12-byte slave records. BuildItems must have created the items before ShowBlock fills
 * them or WriteBody reads them. ShowSlave and PutSlave are mirror images working on one record
 * each, so a change to the bit layout has to be made in both.
 */
#include "pages/property/CPropertyRongyu.h"

#include <vector>

#include "link/Frames.h"
#include "widgets/GridFormat.h"

namespace pages::Dialog {
namespace {

// Sixteen records of 12 bytes from offset 18 end at byte 209, which leaves the last two of the 212
// bytes for the CRC.
constexpr std::size_t kFirstRecord = 18;  // frame offset of slave record 0
constexpr std::size_t kRecordSize = 12;

// The order is fixed by PortChoice and PutSlave, which use the positions 0, 1 and 2 as numbers.
const std::vector<std::string> kPortChoices = {"不使能", "COM1", "COM2"};

// Port choice from the enable bit and the COM2 bit: 0 off, 1 COM1, 2 COM2.
std::int32_t PortChoice(unsigned flags, unsigned enableBit, unsigned ports, unsigned com2Bit) {
    // The enable bit decides first: while it is clear the port is off whatever the COM2 bit says.
    // With flags 0x0A and ports 0x10, the active port (bits 1 and 0) gives 1, COM1, and the backup
    // port (bits 3 and 4) gives 2, COM2.
    if ((flags >> enableBit & 1U) == 0) return 0;
    return (ports >> com2Bit & 1U) != 0 ? 2 : 1;
}

}  // namespace

void CPropertyRongyu::BuildItems() {
    auto& g = grid();
    const int general = g.AddSection("基本信息");
    start_ = g.AddBoolItem(general, "冗余启动标志", false, true, true);
    // For this and the next two items the choice index is the frame byte itself, so the order of
    // the texts is part of the protocol.
    systemType_ = g.AddComboItem(general, "冗余系统类型",
                                 {"未定义", "串口冗余系统", "以太网冗余系统"}, 0, true, true);
    role_ = g.AddComboItem(general, "角色", {"未定义", "活动设备", "备份设备"}, 0, true, true);
    faultLevel_ = g.AddComboItem(general, "容错级别", {"0", "1", "2", "3"}, 0, true, true);
    for (int k = 0; k < kSlaveCount; ++k) {
        const int s = g.AddSection(widgets::Property::FormatInteger("%d号从设备冗余配置", k));
        SlaveItems& items = slaves_[static_cast<std::size_t>(k)];
        items.start = g.AddBoolItem(s, "冗余启动标志", false, true, true);
        items.activePort = g.AddComboItem(s, "活动串口使能", kPortChoices, 0, true, true);
        items.activeWireless = g.AddBoolItem(s, "活动无线使能", false, true, true);
        items.backupPort = g.AddComboItem(s, "冗余串口使能", kPortChoices, 0, true, true);
        items.backupWireless = g.AddBoolItem(s, "冗余无线使能", false, true, true);
        // The widths given here set the accepted ranges and must match the record: two words and
        // one byte, as PutSlave stores them.
        items.maxFaults = AddNumberItem(s, "最大容错次数", NumberWidth::Word);
        items.switchTime = AddNumberItem(s, "切换时间", NumberWidth::Word);
        items.address = AddNumberItem(s, "冗余通信地址", NumberWidth::Byte);
    }
}

std::uint8_t CPropertyRongyu::ReadFunction() const {
    return devlink::fn::kRedundancyRead;
}

std::uint8_t CPropertyRongyu::WriteFunction() const {
    return devlink::fn::kRedundancyWrite;
}

// Offsets are used unchecked; the caller has already compared the frame's length with FrameLength.
void CPropertyRongyu::ShowBlock(std::span<const std::uint8_t> frame) {
    auto& g = grid();
    g.SetItemValue(start_, frame[2] != 0);
    g.SetItemValue(systemType_, std::int32_t{frame[3]});
    g.SetItemValue(role_, std::int32_t{frame[4]});
    g.SetItemValue(faultLevel_, std::int32_t{frame[5]});
    for (std::size_t k = 0; k < slaves_.size(); ++k) {
        // Each slave gets a view of its own 12 bytes, so ShowSlave can use offsets relative to the
        // record. Record 3 starts at 18 + 3 * 12 = 54.
        ShowSlave(slaves_[k], frame.subspan(kFirstRecord + k * kRecordSize, kRecordSize));
    }
}

void CPropertyRongyu::ShowSlave(const SlaveItems& items, std::span<const std::uint8_t> record) {
    auto& g = grid();
    const std::uint8_t flags = record[0];
    const std::uint8_t ports = record[1];
    g.SetItemValue(items.start, (flags & 0x01U) != 0);
    g.SetItemValue(items.activePort, PortChoice(flags, 1U, ports, 0U));
    g.SetItemValue(items.activeWireless, (flags & 0x04U) != 0);
    g.SetItemValue(items.backupPort, PortChoice(flags, 3U, ports, 4U));
    g.SetItemValue(items.backupWireless, (flags & 0x10U) != 0);
    g.SetItemValue(items.maxFaults, std::int32_t{U16At(record, 2)});
    g.SetItemValue(items.switchTime, std::int32_t{U16At(record, 4)});
    g.SetItemValue(items.address, std::int32_t{record[6]});
}

// Every byte starts at 0 and only known fields are set, so bytes 6 to 17 and the last five bytes
// of each record stay 0. Offsets are those of the full frame until the first two bytes are
// removed, which leaves a body of 208 bytes.
std::vector<std::uint8_t> CPropertyRongyu::WriteBody() const {
    std::vector<std::uint8_t> frame(kFrameLength - 2, 0);  // from byte 0, without the CRC
    frame[2] = BoolOf(start_) ? 1 : 0;
    frame[3] = static_cast<std::uint8_t>(IntegerOf(systemType_));
    frame[4] = static_cast<std::uint8_t>(IntegerOf(role_));
    frame[5] = static_cast<std::uint8_t>(IntegerOf(faultLevel_));
    for (std::size_t k = 0; k < slaves_.size(); ++k) {
        PutSlave(slaves_[k], std::span<std::uint8_t>(frame).subspan(kFirstRecord + k * kRecordSize,
                                                                    kRecordSize));
    }
    frame.erase(frame.begin(), frame.begin() + 2);  // the body follows the function byte
    return frame;
}

// Choice 0 sets neither port bit, 1 only the enable bit, 2 the enable and the COM2 bit.
void CPropertyRongyu::PutSlave(const SlaveItems& items, std::span<std::uint8_t> record) const {
    // Both choices are read once, since each feeds two different bytes.
    const std::int32_t active = IntegerOf(items.activePort);
    const std::int32_t backup = IntegerOf(items.backupPort);
    unsigned flags = BoolOf(items.start) ? 0x01U : 0U;
    unsigned ports = 0;
    // The enable bits go into flags and the COM2 bits into ports. Active COM1 with backup COM2,
    // and nothing else ticked, gives flags 0x02 + 0x08 = 0x0A and ports 0x10, which PortChoice
    // turns back into the same choices.
    if (active == 1 || active == 2) flags |= 0x02U;
    if (active == 2) ports |= 0x01U;
    if (BoolOf(items.activeWireless)) flags |= 0x04U;
    if (backup == 1 || backup == 2) flags |= 0x08U;
    if (backup == 2) ports |= 0x10U;
    if (BoolOf(items.backupWireless)) flags |= 0x10U;
    record[0] = static_cast<std::uint8_t>(flags);
    record[1] = static_cast<std::uint8_t>(ports);
    PutU16(record, 2, IntegerOf(items.maxFaults));
    PutU16(record, 4, IntegerOf(items.switchTime));
    record[6] = static_cast<std::uint8_t>(IntegerOf(items.address));
}

}  // namespace pages::Dialog
