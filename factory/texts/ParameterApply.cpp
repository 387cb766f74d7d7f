#include "factory/texts/ParameterApply.h"

#include "app/SettingsFile.h"
#include "module/parameters/TextNumbers.h"

namespace factory {
namespace {

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// UTF-8 bytes of other characters never fall in the ASCII range, so a byte-wise comparison
// stays character by character.
bool BeginsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (prefix.size() > text.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (AsciiLower(text[i]) != AsciiLower(prefix[i])) return false;
    }
    return true;
}

app::AqMode AqModeOfText(std::string_view value) {
    if (value.starts_with("电压")) return app::AqMode::Voltage;
    if (value.starts_with("电流")) return app::AqMode::Current;
    return app::AqMode::Switched;
}

// Puts `value` into a text field of the block unless the write could not carry it; a value
// refused is told with its name and the field's range, and the field keeps what it held.
void ApplyFieldValue(app::MainContext& context, std::string_view name, const std::string& value,
                     std::string& field, module::FieldRange range) {
    if (module::Fits(range, value)) {
        field = value;
        return;
    }
    context.window.MessageBox(kRefusedValueText + std::string(name) + " " + value + "（" +
                              module::RangeText(range) + "）");
}

bool ApplyModuleField(app::MainContext& context, std::string_view name, const std::string& value) {
    for (const ModuleFieldName& entry : ModuleFieldNames()) {
        if (name != entry.name) continue;
        ApplyFieldValue(context, name, value, context.fields.*entry.field, entry.range);
        return true;
    }
    return false;
}

bool ApplyPortSetting(app::MainContext& context, std::string_view name, const std::string& value,
                      Naming naming) {
    for (int port = 0; port < 2; ++port) {
        app::PortFields& fields = port == 0 ? context.fields.port1 : context.fields.port2;
        for (const PortSetting& setting : PortSettings()) {
            const bool alias = naming == Naming::File && setting.fileAlias != nullptr &&
                               name == std::to_string(port + 1) + "号" + setting.fileAlias;
            if (!alias && name != PortSettingName(setting, port, naming)) continue;
            if (setting.field != nullptr) {
                ApplyFieldValue(context, name, value, fields.*setting.field, setting.range);
            } else if (!SelectByPrefix(context.window,
                                       setting.lists[static_cast<std::size_t>(port)], value)) {
                context.window.MessageBox(kNoMatchingItemText + std::string(name) + " " + value);
            }
            return true;
        }
    }
    return false;
}

bool ApplyAqEntry(app::MainContext& context, std::string_view name, const std::string& value) {
    for (int channel = 0; channel < 2; ++channel) {
        for (const AqName& entry : AqNames()) {
            if (name != AqEntryName(entry, channel, Naming::Order) &&
                name != AqEntryName(entry, channel, Naming::File)) {
                continue;
            }
            if (entry.entry == AqEntry::Mode) {
                context.window.Select(AqModeList(channel), static_cast<int>(AqModeOfText(value)));
            } else {
                StoredAqPoint(context.link.moduleState, channel, entry.entry) = value;
                SuppliedAqPoint(context.link.moduleState, channel, entry.entry) = true;
            }
            return true;
        }
    }
    return false;
}

// A reading is a recognised name, never kept: only the instrument measures a unit's readings.
bool ApplyVerification(std::string_view name) {
    return VerificationNamed(name).has_value();
}

bool ApplyOrderEntry(app::MainContext& context, std::string_view name, const std::string& value) {
    if (const auto field = OrderFieldNamed(name)) {
        context.order.*field = value;
        return true;
    }
    if (name == kDepartmentName) {
        context.texts.departmentNumber = app::LeadingInteger(value);
        return true;
    }
    return false;
}

}  // namespace

void ApplyParameter(app::MainContext& context, std::string_view name, const std::string& value,
                    Naming naming) {
    if (IsIgnoredName(name)) return;
    if (ApplyOrderEntry(context, name, value) || ApplyModuleField(context, name, value) ||
        ApplyPortSetting(context, name, value, naming) || ApplyAqEntry(context, name, value) ||
        ApplyVerification(name)) {
        return;
    }
    context.window.MessageBox(kUnknownNameText + std::string(name));
}

bool SelectByPrefix(kit::Dialog& window, int id, std::string_view value) {
    // Every item begins with nothing: an empty value ("bps" alone) names none of them.
    const int count = value.empty() ? 0 : window.ItemCount(id);
    for (int step = 1; step <= count; ++step) {
        const int index = step % count;
        if (BeginsWithIgnoringCase(window.Item(id, index), value)) {
            window.Select(id, index);
            return true;
        }
    }
    window.Select(id, -1);
    return false;
}

void SwapMisplacedAqPoints(app::ModuleState& state) {
    for (int channel = 0; channel < 2; ++channel) {
        for (const auto& [voltageEntry, currentEntry] :
             {std::pair{AqEntry::VoltageZero, AqEntry::CurrentZero},
              std::pair{AqEntry::VoltageFull, AqEntry::CurrentFull}}) {
            std::string& voltage = StoredAqPoint(state, channel, voltageEntry);
            std::string& current = StoredAqPoint(state, channel, currentEntry);
            const auto voltageValue = static_cast<float>(module::LeadingDecimal(voltage));
            const auto currentValue = static_cast<float>(module::LeadingDecimal(current));
            if (currentValue > 1000.0F && voltageValue < 100.0F) {
                voltage.swap(current);
                std::swap(SuppliedAqPoint(state, channel, voltageEntry),
                          SuppliedAqPoint(state, channel, currentEntry));
            }
        }
    }
}

void ShowAqPoints(app::MainContext& context) {
    app::ModuleState& state = context.link.moduleState;
    for (int channel = 0; channel < 2; ++channel) {
        const int mode = context.window.Selection(AqModeList(channel));
        if (mode != static_cast<int>(app::AqMode::Voltage) &&
            mode != static_cast<int>(app::AqMode::Current)) {
            continue;
        }
        const bool voltage = mode == static_cast<int>(app::AqMode::Voltage);
        std::string& zero = channel == 0 ? context.fields.aq0Zero : context.fields.aq1Zero;
        std::string& full = channel == 0 ? context.fields.aq0Full : context.fields.aq1Full;
        zero = StoredAqPoint(state, channel, voltage ? AqEntry::VoltageZero : AqEntry::CurrentZero);
        full = StoredAqPoint(state, channel, voltage ? AqEntry::VoltageFull : AqEntry::CurrentFull);
    }
}

}  // namespace factory
