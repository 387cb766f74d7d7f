/*
 * Turns the course of a calibration into one unit event per output. Writing queues the points and
 * prepares both texts; each matching OnAnswer removes the front point, and the last one tells both
 * outputs as done, while OnFailure tells both as failed. Refused and Verified report at once,
 * without waiting for the module. An empty queue means that no calibration is pending, and answers
 * or failures are then ignored.
 */
#include "dialogs/calibration/CalibrationEvents.h"

#include "app/UnitEventNames.h"
#include "dialogs/calibration/CalibrationChecks.h"

namespace calibration {
namespace {

namespace events = app::events;

constexpr std::size_t kAnswerLength = 6 + 2;

std::string Output(std::size_t channel) {
    return std::string("AQ") + std::to_string(channel);
}

std::string Joined(std::span<const std::string> texts) {
    std::string joined;
    for (const std::string& text : texts) joined += (joined.empty() ? "" : ",") + text;
    return joined;
}

}  // namespace

CalibrationEvents::CalibrationEvents(app::MainContext& context) : context_(context) {}

void CalibrationEvents::Writing(std::string_view unit, std::span<const Point> points) {
    waiting_.assign(points.begin(), points.end());
    for (std::size_t channel : {0U, 1U}) {
        std::string readings;
        std::string counts;
        for (const Point& point : points) {
            if (point.channel != channel) continue;
            if (!readings.empty()) {
                readings += ',';
                counts += ',';
            }
            readings += point.reading;
            counts += std::to_string(point.counts);
        }
        // The text is finished here because the points are removed as answers arrive and are gone
        // when the event is told.
        details_[channel] = Output(channel) + " " + std::string(unit) + " " +
                            events::kBeforeReadings + readings + " points=" + counts;
    }
}

void CalibrationEvents::Refused(std::string_view unit, std::span<const std::string> readings,
                                const std::string& text) {
    waiting_.clear();
    // The first half of the readings belongs to AQ0, the second to AQ1: of four, 0 and 1 go to
    // AQ0, 2 and 3 to AQ1.
    const std::size_t half = readings.size() / 2;
    for (std::size_t channel : {0U, 1U}) {
        app::TellUnitEvent(context_, events::kCalibration, events::kFailed,
                           Output(channel) + " " + std::string(unit) + " " +
                               events::kBeforeReadings +
                               Joined(readings.subspan(channel * half, half)) + " " + text);
    }
}

void CalibrationEvents::OnAnswer(std::span<const std::uint8_t> reply) {
    // The length must be checked before bytes 3 and 5 are read.
    if (waiting_.empty() || reply.size() < kAnswerLength) return;
    // Points are expected back in the order they were queued; an answer for another channel or
    // item leaves the queue as it is.
    if (waiting_.front().channel != reply[3] || waiting_.front().item != reply[5]) return;
    waiting_.pop_front();
    if (!waiting_.empty()) return;
    for (const std::string& detail : details_) {
        app::TellUnitEvent(context_, events::kCalibration, events::kDone, detail);
    }
}

void CalibrationEvents::OnFailure(const std::string& text) {
    if (waiting_.empty()) return;
    waiting_.clear();
    // Both outputs are told as failed, even one whose points were already answered.
    for (const std::string& detail : details_) {
        app::TellUnitEvent(context_, events::kCalibration, events::kFailed, detail + " " + text);
    }
}

void CalibrationEvents::Verified(OutputType type,
                                 const std::array<OutputVerification, 2>& outputs) {
    for (std::size_t channel : {0U, 1U}) {
        const OutputVerification& output = outputs[channel];
        app::TellUnitEvent(context_, events::kCalibration,
                           output.passed ? events::kDone : events::kFailed,
                           Output(channel) + " " + std::string(UnitOf(type)) +
                               " verify=" + Joined(output.readings) + " verdict=" + output.verdict);
    }
}

}  // namespace calibration
