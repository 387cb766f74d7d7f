#pragma once
// The calibration dialog's link to the current/voltage measuring device: one UDP transport,
// created at construction and kept for the link's life, through which it asks for the two
// input readings and switches the device between measuring current and voltage. The device is
// at `mip` (current) or `vip` (voltage and switched outputs), port 11000. Replies come back to
// the dialog through MeterLinkEvents; a request without a reply in 1000 ms, or whose reply is
// none of the protocol's, ends in OnMeterTimeout, without a retry; an answer arriving after that
// is ignored.
//
// Threads: user-interface thread only.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/AppSettings.h"
#include "transport/Comm.h"

namespace calibration {

// What the link tells the dialog that owns it.
class MeterLinkEvents {
  public:
    virtual ~MeterLinkEvents() = default;
    // The dialog's information text (control 1383).
    virtual void ShowInformation(const std::string& text) = 0;
    // Both readings of a ReadInputs reply, input 0 (AQ0) first, as "%.3f" texts.
    virtual void ShowReadings(const std::array<std::string, 2>& readings) = 0;
    // A request got no reply in time.
    virtual void OnMeterTimeout() = 0;
    // A request was not sent: the address it needs is malformed (`problem` says which).
    virtual void OnMeterAddressInvalid(const std::string& problem) = 0;
};

// The dialog's selected output type: which device address a reading goes to.
enum class OutputType : std::uint16_t { None = 0, Current = 1, Voltage = 2, Switched = 3 };

class CMeterLink final : public Comm::ICommListener {
  public:
    static constexpr int kReplyTimeoutMs = 1000;

    // `settings` (mip, vip) and `events` must outlive the link.
    CMeterLink(const Comm::CommContext& context, const app::AppSettings& settings,
               MeterLinkEvents& events);
    ~CMeterLink() override;

    // Asks for both readings: at `mip` for a current type, `vip` for voltage and switched, and
    // with no type where the previous request went. Addresses are dotted decimal; leading zeros
    // are decimal.
    void ReadInputs(OutputType selected);
    // Tells the device to measure `measuringMode` (1 current, 0 voltage); always at `vip`.
    void SwitchMeasuringMode();

    std::uint8_t measuringMode() const { return measuringMode_; }
    void SetMeasuringMode(std::uint8_t mode) { measuringMode_ = mode; }
    // Empty when `mip` and `vip` are both dotted addresses; otherwise the box text naming the
    // malformed ones.
    std::string AddressProblems() const;
    // A request is out and neither answered nor timed out.
    bool Busy() const { return outstanding_ > 0; }
    // The number the last request carried.
    std::uint16_t sequenceNumber() const { return sequenceNumber_; }
    // The last datagram received, as it came.
    const std::vector<std::uint8_t>& LastReply() const { return reply_; }

    void OnReceive(Comm::IComm* comm, std::span<const std::uint8_t> data,
                   const std::string& sender) override;
    void OnTimeout(Comm::IComm* comm) override;

  private:
    std::uint16_t NextSequence();
    void Request(std::span<const std::uint8_t> packet,
                 const std::optional<std::string>& destination);

    const app::AppSettings& settings_;
    MeterLinkEvents& events_;
    Comm::IComm* transport_;
    std::uint16_t sequenceNumber_ = 0;
    std::uint8_t measuringMode_ = 0;
    std::vector<std::uint8_t> reply_;
    int outstanding_ = 0;  // requests sent since the last time-out and not yet answered
};

}  // namespace calibration
