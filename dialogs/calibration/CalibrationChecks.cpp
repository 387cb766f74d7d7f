/*
 * Judges calibration readings, kept as text, against the band of the edit they belong to. Before a
 * write, ImplausibleReadings gathers the refusals into one message, which stays empty when there
 * are none. After a verification, Verifications walks the steps and feeds each output's readings
 * to Consider, which keeps a running Worst; that becomes the pass flag and the verdict text, and
 * VerificationVerdict joins the two outputs. No state outlives a call.
 */
#include "dialogs/calibration/CalibrationChecks.h"

#include <charconv>
#include <cmath>

#include "dialogs/calibration/AutoAdjustTables.h"
#include "module/parameters/TextNumbers.h"

namespace calibration {
namespace {

// The result edits of one verification: displaySteps 1 to 3 (4 and 5 are calibration points).
constexpr std::uint16_t kVerificationSteps[] = {1, 2, 3};

std::string BandText(const Band& band, std::string_view unit) {
    return module::FixedDecimals(band.lower, 3) + " 到 " + module::FixedDecimals(band.upper, 3) +
           " " + std::string(unit);
}

// How far a reading lies from the middle of its band, in half band widths: above 1 outside.
double Deviation(double value, const Band& band) {
    // A band from 19.9 to 20.1 has its middle at 20 and a half width of 0.1, so 20.05 gives 0.5
    // and 19.78 gives 2.2. The band needs a width above zero, because it is the divisor.
    const double middle = (band.lower + band.upper) / 2;
    return std::fabs(value - middle) / ((band.upper - band.lower) / 2);
}

struct Worst {
    bool passed = true;
    // Lower than a computed deviation can be, so the first reading is taken even when it lies
    // exactly in the middle (0).
    double deviation = -1;
    std::string text;  // the worst reading; empty: a reading is missing
    bool missing = false;
};

void Consider(Worst& worst, int edit, const std::string& text) {
    const std::optional<Band> band = BandOf(edit);
    const std::optional<double> value = ReadingValue(text);
    if (!band || !value) {
        // A missing reading is final: passed cannot become true again, and the missing flag keeps
        // later readings out of the text.
        worst = {false, 0, {}, true};
        return;
    }
    worst.passed = worst.passed && band->Holds(*value);
    const double deviation = Deviation(*value, *band);
    if (!worst.missing && deviation > worst.deviation) {
        worst.deviation = deviation;
        worst.text = text;
    }
}

std::string OutputVerdict(int channel, const Worst& worst, std::string_view unit) {
    std::string text = "AQ" + std::to_string(channel) + (worst.passed ? " 合格" : " 不合格");
    if (worst.missing) return text + "（无读数）";
    return text + "（最差 " + worst.text + " " + std::string(unit) + "）";
}

}  // namespace

std::optional<double> ReadingValue(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Stopping short of the end means trailing characters, so "5 V" is refused rather than read as
    // 5.
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

std::string ImplausibleReadings(std::span<const CalibrationReading> readings,
                                std::string_view unit) {
    std::string refused;
    for (const CalibrationReading& reading : readings) {
        const std::optional<Band> band = BandOf(reading.edit);
        const std::optional<double> value = ReadingValue(reading.text);
        // An edit without a band is refused like an unreadable text; the message then leaves the
        // range out.
        if (band && value && band->Holds(*value)) continue;
        refused += refused.empty() ? "" : "；";
        refused += std::string(reading.name) + " 读数 " +
                   (reading.text.empty() ? "空" : reading.text + " " + std::string(unit));
        if (band) refused += "（应在 " + BandText(*band, unit) + " 之间）";
    }
    if (refused.empty()) return refused;
    return "校准读数不合理，没有写入任何校准值：" + refused + "。请检查接线、量程和跳线帽。";
}

std::array<OutputVerification, 2> Verifications(OutputType type,
                                                const std::function<std::string(int)>& textOf) {
    Worst worst[2];
    std::array<OutputVerification, 2> outputs;
    for (const std::uint16_t step : kVerificationSteps) {
        const std::optional<EditPair> edits = ReadingEdits(type, step);
        if (!edits) continue;
        const int edit[2] = {edits->aq0, edits->aq1};
        for (std::size_t channel : {0U, 1U}) {
            // The text is recorded as it stands, an empty one included, so the list still shows
            // where a reading was missing.
            const std::string text = textOf(edit[channel]);
            Consider(worst[channel], edit[channel], text);
            outputs[channel].readings.push_back(text);
        }
    }
    for (std::size_t channel : {0U, 1U}) {
        outputs[channel].passed = worst[channel].passed;
        outputs[channel].verdict =
            OutputVerdict(static_cast<int>(channel), worst[channel], UnitOf(type));
    }
    return outputs;
}

std::string VerificationVerdict(OutputType type, const std::function<std::string(int)>& textOf) {
    return VerificationVerdict(Verifications(type, textOf));
}

std::string VerificationVerdict(const std::array<OutputVerification, 2>& outputs) {
    return outputs[0].verdict + "，" + outputs[1].verdict;
}

std::string_view UnitOf(OutputType type) {
    return type == OutputType::Current ? "mA" : "V";
}

}  // namespace calibration
