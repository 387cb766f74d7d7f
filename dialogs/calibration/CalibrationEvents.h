#pragma once
// The calibration dialog's unit events, one per output: a calibration with the readings it was
// made from ("before=", as the instrument gave them) and the points written, told once the
// module has stored every point, or its failure with the text shown; a verification with its
// readings and verdict.
//
// Threads: user-interface thread only.

#include <array>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>

#include "app/MainContext.h"
#include "dialogs/calibration/CMeterLink.h"
#include "dialogs/calibration/CalibrationChecks.h"

namespace calibration {

class CalibrationEvents {
  public:
    // A calibration value about to be written: its channel and item (zero or full scale), the
    // reading it comes from and the counts written.
    struct Point {
        std::uint8_t channel;
        std::uint8_t item;
        std::string reading;
        std::uint16_t counts;
    };

    // `context` must outlive this object.
    explicit CalibrationEvents(app::MainContext& context);

    // The points are queued: the calibration is told once the module has answered each one.
    // Another calibration still waiting for its answers is forgotten.
    void Writing(std::string_view unit, std::span<const Point> points);
    // The readings were refused before anything was written; `text` is the box shown.
    void Refused(std::string_view unit, std::span<const std::string> readings,
                 const std::string& text);
    // A calibration value answer (0x02): `reply` echoes channel (byte 3) and item (byte 5).
    void OnAnswer(std::span<const std::uint8_t> reply);
    // The module refused a write or did not answer while points were waiting.
    void OnFailure(const std::string& text);
    // An automatic verification of `type` ended with `outputs`.
    void Verified(OutputType type, const std::array<OutputVerification, 2>& outputs);

  private:
    app::MainContext& context_;
    std::deque<Point> waiting_;
    // What each output's event says once the module has stored its points.
    std::array<std::string, 2> details_;
};

}  // namespace calibration
