/*
 * Lays out the control-parameter page as tables of fields with their frame offsets, and uses those
 * tables both to show a block read from the module and to build the block written back. BuildItems
 * creates the grid items and keeps their ids; ShowBlock stores the raw bytes and fills the items;
 * WriteBody starts from the stored bytes and overlays the edited values. Items that are no plain
 * byte, word or long, such as bit masks and packed choices, are handled by hand beside the tables.
 * Field order and id order must agree, since the two are paired by index.
 */
#include "pages/property/CPropertyCtrl.h"

#include <algorithm>

#include "link/Frames.h"
#include "widgets/GridFormat.h"

namespace pages::Dialog {
namespace {

using Width = CPropertyCtrl::Width;
using widgets::Property::ItemKind;
using Field = CPropertyCtrl::Field;

// A choice's position in its list is the byte value in the frame, so entries cannot be reordered
// or removed without changing what goes to the module. The lists sit at namespace scope because
// the field tables keep pointers to them.
const std::vector<std::string> kRunChoices = {"不运行功能块指令", "运行功能块指令"};
const std::vector<std::string> kSmChoices = {"SM区有数据保存", "SM区无数据保存"};
const std::vector<std::string> kForceChoices = {"指令为正常运行状态", "指令处于强制运行状态"};
const std::vector<std::string> kNetWriteChoices = {"直接写入", "写入前读取", "写入前判断是否相同"};
const std::vector<std::string> kBandwidthChoices = {"10M模式", "100M模式", "自适应模式"};
const std::vector<std::string> kDuplexChoices = {"半双工模式", "全双工模式"};

// "基本信息" before the two hex texts, between them and the V-area segments.
const Field kLeadChoices[] = {
    {"运行功能块指令标志", Width::Byte, 2, &kRunChoices},
    {"SM区有数据保存", Width::Byte, 3, &kSmChoices},
};
// Offsets count from byte 0 of the whole frame, the address byte, and not from the start of the
// body. Bytes 38 to 77 belong to no field here and go back from the stored block.
const Field kLeadFields[] = {
    {"PLC程序功能块指令个数", Width::Long, 26, nullptr},
    {"指令强制运行状态", Width::Byte, 30, &kForceChoices},
    {"DQ、AQ屏蔽使能标志", Width::Flag, 31, nullptr},
    {"PLC程序启动延迟时间,单位为s", Width::Word, 32, nullptr},
    {"WPC第二个指令头顶参数使用偏移", Width::Word, 34, nullptr},
    {"PS第二个指令头顶参数使用偏移", Width::Word, 36, nullptr},
};
// "基本信息" after the slave sections: forwarding, output freezing, network timing.
const Field kTrailFields[] = {
    {"转发命令缓冲区保留时间,单位为秒", Width::Word, 182, nullptr},
    {"转发命令刷新时间,单位为秒", Width::Byte, 184, nullptr},
    {"转发缓冲是否使能", Width::Flag, 185, nullptr},
    {"输出冻结与输出保持:Q0", Width::Long, 186, nullptr},
    {"输出冻结与输出保持:Q1", Width::Long, 190, nullptr},
    {"输出冻结与输出保持:AQ0", Width::Long, 194, nullptr},
    {"输出冻结与输出保持:AQ1", Width::Long, 198, nullptr},
    {"网络写指令模式选择控制字", Width::Byte, 207, &kNetWriteChoices},
};
const Field kNetworkFields[] = {
    {"以太网错误时间", Width::Word, 210, nullptr},
    {"网络通讯读指令超时时间", Width::Word, 212, nullptr},
    {"网络通讯读指令最小时间间隔", Width::Word, 214, nullptr},
    {"网络写指令最小通讯间隔时间", Width::Word, 216, nullptr},
};
// The position of a name is its bit number in byte 226: the first is bit 0, the last bit 4.
const char* const kFlagNames[] = {
    "ZigBee路由发现功能启动标志位", "ZigBee20s收不到数据时硬件初始标志",
    "ZigBee是否忽略能量较高的信道", "路由器报告链路状态", "主动报告从设备DEVICE_ONLINE控制位"};
// The last two words, at 240 and 242, lie beyond the 240 stored bytes, so in a write their values
// come from the grid alone.
const Field kTimingFields[] = {
    {"高速输出计频方式分隔频率值", Width::Word, 230, nullptr},
    {"冗余系统最大允许出错次数", Width::Word, 232, nullptr},
    {"时钟同步报文发送间隔", Width::Word, 234, nullptr},
    {"冗余系统启动过程数据同步间隔", Width::Word, 236, nullptr},
    {"冗余通讯数据发送间隔", Width::Word, 238, nullptr},
    {"故障检测报文发送间隔", Width::Word, 240, nullptr},
    {"从设备自冗余系统通讯间隔", Width::Word, 242, nullptr},
};
// Entry m names the 16-bit mask at kMapAt + 2 * m, so this order must match the order of the masks
// in the frame.
const char* const kMapNames[] = {"从设备资源映射AI", "从设备资源映射AQ", "从设备资源映射DI",
                                 "从设备资源映射DQ"};
constexpr std::size_t kMapAt = 218;  // AI, AQ, DI, DQ masks: 218, 220, 222, 224
constexpr std::size_t kFlagsAt = 226;
constexpr std::size_t kEthernetAt = 208;

// Each byte becomes two upper-case digits and a space, the last byte included: 0x0A, 0xFF gives
// "0A FF ". An empty span gives an empty text.
std::string HexText(std::span<const std::uint8_t> bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const std::uint8_t b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 0x0FU];
        text += ' ';
    }
    return text;
}

// The fields in the order their ids are kept.
std::vector<Field> Joined(std::initializer_list<std::span<const Field>> parts) {
    std::vector<Field> all;
    for (const auto part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The joined order must equal the order in which BuildItems fills leadIds_, because ShowFields and
// PutFields match field i with id i. A table added or moved in one place has to follow in the
// other, or values land in the wrong bytes. The list is built on the first call and shared
// afterwards.
const std::vector<Field>& LeadFields() {
    static const std::vector<Field> fields = Joined({kLeadChoices, kLeadFields});
    return fields;
}

// Same pairing rule with trailIds_. The bandwidth, duplex and flag items that BuildItems adds
// between these tables keep their ids in members of their own, so they do not shift the pairing.
const std::vector<Field>& TrailFields() {
    static const std::vector<Field> fields = Joined({kTrailFields, kNetworkFields, kTimingFields});
    return fields;
}

// Flag would fall into the default too, but AddFields turns flags into bool items before it asks
// for a number width.
NumberWidth NumberWidthOf(Width width) {
    switch (width) {
        case Width::Word:
            return NumberWidth::Word;
        case Width::Long:
            return NumberWidth::Long;
        default:
            return NumberWidth::Byte;
    }
}

}  // namespace

// Every item starts undefined: it shows nothing until the module's block is read.
void CPropertyCtrl::AddFields(int section, std::span<const Field> fields, std::vector<int>& ids) {
    // A choice list takes precedence over the width, so a Byte field with choices becomes a combo
    // item. Exactly one id is appended per field, which keeps ids and fields in step.
    for (const Field& f : fields) {
        if (f.choices != nullptr) {
            ids.push_back(grid().AddComboItem(section, f.name, *f.choices, 0, true, true));
        } else if (f.width == Width::Flag) {
            ids.push_back(grid().AddBoolItem(section, f.name, false, true, true));
        } else {
            ids.push_back(AddNumberItem(section, f.name, NumberWidthOf(f.width)));
        }
    }
}

void CPropertyCtrl::BuildItems() {
    auto& g = grid();
    // The id lists are appended to, so a second build must start from empty ones; otherwise the
    // fields would be paired with the ids of the earlier build.
    leadIds_.clear();
    trailIds_.clear();
    const int general = g.AddSection("基本信息");
    AddFields(general, kLeadChoices, leadIds_);
    hostCheck_ = g.AddItem(general, ItemKind::Text, "上位机校验PLC程序数据", {}, false, true);
    mask_ = g.AddItem(general, ItemKind::Text, "Q和AQ屏蔽字", {}, false, true);
    AddFields(general, kLeadFields, leadIds_);
    // Start and length of segment k take slots 2k and 2k + 1: segment 3 uses slots 6 and 7.
    // ShowBlock relies on the same layout.
    for (int k = 0; k < kSegmentCount; ++k) {
        const auto at = static_cast<std::size_t>(2 * k);
        segments_[at] =
            g.AddIntegerItem(general, widgets::Property::FormatInteger("第%d段V区保持起始地址", k),
                             0, {}, false, true);
        segments_[at + 1] = g.AddIntegerItem(
            general, widgets::Property::FormatInteger("第%d段V区保持长度", k), 0, {}, false, true);
    }
    for (int k = 0; k < kSlaveCount; ++k) {
        const int s = g.AddSection(widgets::Property::FormatInteger("%d号从设备", k));
        SlaveItems& slave = slaves_[static_cast<std::size_t>(k)];
        slave.scanTime = AddNumberItem(s, "扫描时间", NumberWidth::Long);
        for (std::size_t m = 0; m < slave.maps.size(); ++m) {
            slave.maps[m] = g.AddBoolItem(s, kMapNames[m], false, true, true);
        }
    }
    // These items go into the first section again although the slave sections were added in
    // between; the section is chosen by its id and not by the last one added.
    AddFields(general, kTrailFields, trailIds_);
    bandwidth_ = g.AddComboItem(general, "以太网带宽", kBandwidthChoices, 0, true, true);
    duplex_ = g.AddComboItem(general, "以太网工作模式", kDuplexChoices, 0, true, true);
    AddFields(general, kNetworkFields, trailIds_);
    for (std::size_t bit = 0; bit < flags_.size(); ++bit) {
        flags_[bit] = g.AddBoolItem(general, kFlagNames[bit], false, true, true);
    }
    AddFields(general, kTimingFields, trailIds_);
}

// The frame must reach past the last field, since offsets are not checked here; the length test in
// TakeReadAnswer ensures it. The loop stops at the shorter list, so nothing is shown while no
// items exist. The explicit std::int32_t values select the integer form of SetItemValue, while a
// flag passes a bool and shows any non-zero byte as true.
void CPropertyCtrl::ShowFields(std::span<const Field> fields, const std::vector<int>& ids,
                               std::span<const std::uint8_t> frame) {
    for (std::size_t i = 0; i < fields.size() && i < ids.size(); ++i) {
        const Field& f = fields[i];
        switch (f.width) {
            case Width::Flag:
                grid().SetItemValue(ids[i], frame[f.at] != 0);
                break;
            case Width::Byte:
                grid().SetItemValue(ids[i], std::int32_t{frame[f.at]});
                break;
            case Width::Word:
                grid().SetItemValue(ids[i], std::int32_t{U16At(frame, f.at)});
                break;
            case Width::Long:
                grid().SetItemValue(ids[i], I32At(frame, f.at));
                break;
        }
    }
}

// Inverse of ShowFields, using the same tables and offsets, so a field reads and writes the same
// bytes. A flag is written as 0 or 1, and a combo item yields its choice index, which is the byte
// itself. Bytes outside the listed fields are left as the caller filled them.
void CPropertyCtrl::PutFields(std::span<const Field> fields, const std::vector<int>& ids,
                              std::span<std::uint8_t> frame) const {
    for (std::size_t i = 0; i < fields.size() && i < ids.size(); ++i) {
        const Field& f = fields[i];
        switch (f.width) {
            case Width::Flag:
                frame[f.at] = BoolOf(ids[i]) ? 1 : 0;
                break;
            case Width::Byte:
                frame[f.at] = static_cast<std::uint8_t>(IntegerOf(ids[i]));
                break;
            case Width::Word:
                PutU16(frame, f.at, IntegerOf(ids[i]));
                break;
            case Width::Long:
                PutI32(frame, f.at, IntegerOf(ids[i]));
                break;
        }
    }
}

std::uint8_t CPropertyCtrl::ReadFunction() const {
    return devlink::fn::kControlRead;
}

std::uint8_t CPropertyCtrl::WriteFunction() const {
    return devlink::fn::kControlWrite;
}

// Values are set quietly: a choice byte outside its list shows as an empty choice and goes
// back unchanged unless the person picks another.
void CPropertyCtrl::ShowBlock(std::span<const std::uint8_t> frame) {
    // The raw bytes are kept before anything is shown, as WriteBody needs them for the parts of
    // the frame that have no editable item.
    std::copy_n(frame.begin(), kStoredLength, stored_.begin());
    auto& g = grid();
    ShowFields(LeadFields(), leadIds_, frame);
    ShowFields(TrailFields(), trailIds_, frame);
    g.SetItemValue(hostCheck_, HexText(frame.subspan(6, 10)));
    g.SetItemValue(mask_, HexText(frame.subspan(18, 8)));
    // Each segment takes four bytes, start word then length word: segment 0 lies at 78 and 80,
    // segment 9 at 114 and 116. The scan times follow directly at 118, four bytes per slave, up to
    // byte 181.
    for (std::size_t k = 0; k < kSegmentCount; ++k) {
        g.SetItemValue(segments_[2 * k], std::int32_t{U16At(frame, 78 + 4 * k)});
        g.SetItemValue(segments_[2 * k + 1], std::int32_t{U16At(frame, 80 + 4 * k)});
    }
    for (std::size_t k = 0; k < slaves_.size(); ++k) {
        g.SetItemValue(slaves_[k].scanTime, I32At(frame, 118 + 4 * k));
        // The frame groups the masks by resource while the grid groups them by slave, so bit k of
        // mask m goes to box m of slave k. A DI mask (m = 2, offset 222) of 0x0009 ticks that box
        // for slaves 0 and 3.
        for (std::size_t m = 0; m < slaves_[k].maps.size(); ++m) {
            g.SetItemValue(slaves_[k].maps[m],
                           (unsigned{U16At(frame, kMapAt + 2 * m)} >> k & 1U) != 0);
        }
    }
    // One byte packs two choices: the low two bits are the bandwidth, and the bits above tell the
    // duplex mode. 0x05 gives bandwidth 1 (100M) and duplex 1 (full).
    const std::uint8_t ethernet = frame[kEthernetAt];
    g.SetItemValue(bandwidth_, std::int32_t{ethernet & 0x03});
    g.SetItemValue(duplex_, std::int32_t{(ethernet & 0xFC) != 0 ? 1 : 0});
    for (std::size_t bit = 0; bit < flags_.size(); ++bit) {
        g.SetItemValue(flags_[bit], (unsigned{frame[kFlagsAt]} >> bit & 1U) != 0);
    }
}

// The stored block with every editable field taken from the grid; the hex texts and the
// V-area segments stay as read. Every value fits its field: the grid took none that does not.
std::vector<std::uint8_t> CPropertyCtrl::WriteBody() const {
    // The buffer keeps the two leading bytes for now, so that the offsets used for reading also
    // hold here. The stored bytes must go in first; the edited fields then overwrite their own
    // places.
    std::vector<std::uint8_t> frame(kFrameLength - 2, 0);  // from byte 0, without the CRC
    std::copy(stored_.begin(), stored_.end(), frame.begin());
    PutFields(LeadFields(), leadIds_, frame);
    PutFields(TrailFields(), trailIds_, frame);
    for (std::size_t k = 0; k < slaves_.size(); ++k) {
        PutI32(frame, 118 + 4 * k, IntegerOf(slaves_[k].scanTime));
    }
    // Gathers the boxes back into one word per resource, the reverse of ShowBlock: slaves 0 and 3
    // ticked give 1 + 8 = 0x0009.
    for (std::size_t m = 0; m < 4; ++m) {
        unsigned mask = 0;
        for (std::size_t k = 0; k < slaves_.size(); ++k) {
            if (BoolOf(slaves_[k].maps[m])) mask |= 1U << k;
        }
        PutU16(frame, kMapAt + 2 * m, static_cast<std::int32_t>(mask));
    }
    // Bandwidth 1 with duplex 1 gives 1 + 4 = 0x05, the packing that ShowBlock takes apart.
    frame[kEthernetAt] = static_cast<std::uint8_t>(IntegerOf(bandwidth_) + 4 * IntegerOf(duplex_));
    unsigned flags = 0;
    for (std::size_t bit = 0; bit < flags_.size(); ++bit) {
        if (BoolOf(flags_[bit])) flags |= 1U << bit;
    }
    frame[kFlagsAt] = static_cast<std::uint8_t>(flags);
    // Address and function are supplied when Queue builds the frame, so they are dropped only
    // after all offsets have been used. 242 bytes remain.
    frame.erase(frame.begin(), frame.begin() + 2);  // the body follows the function byte
    return frame;
}

}  // namespace pages::Dialog
