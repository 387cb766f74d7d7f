#pragma once
// A simulated current/voltage meter on UDP port 11000, its two inputs wired to the module's AQ0
// and AQ1. It answers the two requests of the measuring protocol: read the inputs (first byte
// 0x0C, command 110) and switch between measuring current and voltage (0x0D, command 10003).
// Its readings are what the module's outputs really put out (Module::AnalogueOutputNow); an
// input measuring the other quantity than its output drives reads 0. Faults for tests: silence,
// answers from a foreign address, a wrong first byte, a delay.
//
// Threads: the meter belongs to the thread that serves it (the host's user-interface thread,
// or the thread running Serve); the module may be served by another.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/Host.h"
#include "platform/UdpSocket.h"
#include "sim/Module.h"

namespace sim {

inline constexpr std::uint16_t kMeterPort = 11000;

struct MeterFaults {
    bool silent = false;          // hears every request, answers none
    bool foreignSender = false;   // answers from another address than its own
    bool wrongFirstByte = false;  // answers start with 'X' instead of 'L' or 'M'
    unsigned replyDelayMs = 0;    // time from request to answer
    // Per input (AQ0, AQ1): its wire is off, so it reads 0 whatever the output puts out.
    std::array<bool, 2> wireOff{};
};

enum class MeterMode : std::uint8_t { Voltage = 0, Current = 1 };

// One answer on its way to the requester.
struct MeterReply {
    std::vector<std::uint8_t> bytes;
    platform::Ipv4Endpoint to;
};

class Meter {
  public:
    // Listens on `address` (host byte order), port 11000. Throws std::system_error when no
    // socket can be had or that address and port are taken. The module must outlive the meter.
    Meter(const Module& module, std::uint32_t address);
    // On the first free loopback address from 127.0.0.2 on, so that meters of tests running side
    // by side do not meet; on 127.0.0.1 where the system cannot bind the others (Wine). Throws
    // std::system_error when none is free.
    static std::unique_ptr<Meter> OnFreeLoopback(const Module& module);
    // Stops being served by a host; answers still delayed are dropped.
    ~Meter();
    Meter(const Meter&) = delete;
    Meter& operator=(const Meter&) = delete;

    std::uint32_t Address() const { return address_; }
    std::string AddressText() const { return platform::DottedText(address_); }

    // Served by `host`: requests are taken as the host reports the socket ready, and delayed
    // answers go out through the host's posted tasks. The host must outlive the meter.
    void ServeOn(kit::Host& host);
    // Serves on the calling thread until `stopRequested` says so (asked at least every 100 ms).
    void Serve(const std::function<bool()>& stopRequested);

    MeterFaults& faults() { return faults_; }
    MeterMode mode() const { return mode_; }
    // Requests of either kind taken so far, and the last datagram received, as it came.
    std::size_t RequestCount() const { return requests_; }
    const std::vector<std::uint8_t>& LastRequest() const { return lastRequest_; }
    // The readings of both inputs now, raw as the answer carries them: value * 500, rounded.
    std::array<std::int16_t, 2> RawReadings() const;

    // Takes one waiting datagram and builds its answer. Nothing when none waits, it is not one
    // of the two requests, or the meter is silent.
    std::optional<MeterReply> TakeRequest();
    // Sends `reply` (from the foreign address under that fault).
    void Answer(const MeterReply& reply);

  private:
    void OnReadable();
    std::vector<std::uint8_t> BuildAnswer(std::uint8_t kind, std::uint16_t sequence,
                                          std::uint16_t command) const;

    const Module& module_;
    std::uint32_t address_;
    platform::UdpSocket socket_;
    platform::UdpSocket foreign_;  // opened on the first answer from a foreign address
    MeterFaults faults_;
    MeterMode mode_ = MeterMode::Voltage;
    std::size_t requests_ = 0;
    std::vector<std::uint8_t> lastRequest_;
    kit::Host* host_ = nullptr;
    // Delayed answers posted to the host see it gone once the meter is.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace sim
