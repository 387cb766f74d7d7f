#pragma once
// A simulated module: answers each request frame from its own state, as the firmware would.
//
// Addressing: a request is taken when it names the module's own address, and also at
// address 0 for the identify poll and the requests the tool always sends to address 0. The
// reply always starts with the module's own address, so a poll at address 0 tells the tool
// which address to use from then on, and a scan of addresses finds it at its own address.
// Frames with a wrong CRC, for another address or with an unknown function get no answer.
//
// The user program answers every known function; the boot loader only its own requests
// (the identify poll, in its 5-byte form, the boot-loader version and the program download).

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "link/SerialLink.h"
#include "sim/AnalogueOutputs.h"
#include "sim/ModuleState.h"

namespace sim {

struct Command;

struct Faults {
    bool silent = false;        // receives and logs frames but never answers
    bool corruptCrc = false;    // the last byte of every answer is inverted
    unsigned replyDelayMs = 5;  // time from request to answer on a linked port
    int stopAfterFrames = -1;   // answers this many frames, then none; -1: no limit
    // On a linked port: every answer comes in two pieces, the second this long after the
    // first (the reader then hands them over as two blocks); 0: in one piece.
    unsigned piecePauseMs = 0;
    // Requests with this function byte are refused with the error answer (function | 0x80,
    // code 0x04, device failure); 0: none.
    std::uint8_t refusedFunction = 0;
};

class Module {
  public:
    // Both soft and hardware address in the parameter block start as `address`.
    Module(Model model, std::uint8_t address);

    // Takes one request as it arrived on the line (CRC included) and returns the reply bytes;
    // empty when the module does not answer. Every call is logged. May be called from another
    // thread than AnalogueOutputNow (a module on a line beside a meter on the network); the
    // other functions belong to whoever set the module up.
    std::vector<std::uint8_t> Handle(std::span<const std::uint8_t> request);

    // What analogue output `channel` (0 AQ0, 1 AQ1) really puts out now.
    AnalogueOutput AnalogueOutputNow(int channel) const;
    // The output stages' own errors; set them before the module is served.
    UnitErrors& unitErrors() { return state_.unitErrors; }

    Model model() const { return state_.model; }
    std::uint8_t address() const { return state_.address; }

    // In the boot loader the module answers only boot-loader requests.
    void SetBootLoader(bool on) { state_.bootLoader = on; }
    bool InBootLoader() const { return state_.bootLoader; }
    // High half major, low half minor.
    void SetBootLoaderVersion(std::uint8_t version) { state_.bootLoaderVersion = version; }
    std::uint8_t bootLoaderVersion() const { return state_.bootLoaderVersion; }
    // Switches the module off and on again: a boot loader written since starts, with no user
    // program; a download under way is lost.
    void PowerCycle();
    // The next unit of the batch takes this one's place on the line: the same model, address,
    // firmware and boot loader, the serial number one higher, and everything else as it left
    // the factory (parameters, calibration points, outputs).
    void NextUnit();
    // The register at 0x048C.
    void SetDeviceVersion(std::uint16_t version) { state_.deviceVersion = version; }
    std::uint16_t deviceVersion() const { return state_.deviceVersion; }
    // The text of the hardware-version answer (ASCII, sent zero-terminated).
    void SetHardwareVersion(std::string text) { state_.hardwareVersion = std::move(text); }
    const std::string& hardwareVersion() const { return state_.hardwareVersion; }
    // The device number as the last 0x91 request wrote it (16 ASCII characters).
    const std::string& deviceNumber() const { return state_.deviceNumber; }
    // Per analogue output, the calibration points of the analogue mode it is not in.
    std::array<AqPoints, 2>& otherModeAqPoints() { return state_.otherModeAqPoints; }

    ParameterBlock& parameters() { return state_.parameters; }
    const ParameterBlock& parameters() const { return state_.parameters; }
    IoImage& io() { return state_.io; }
    const IoImage& io() const { return state_.io; }
    // The clock's reading when it was last set; it runs on from there with the time source.
    ClockState& clock() { return state_.clock; }
    const ClockState& clock() const { return state_.clock; }
    // Sets the clock to `time` from the time source's present reading on.
    void SetClock(const ClockState& time);
    // The clock's reading now.
    ClockState ClockNow() const;
    // Milliseconds from any fixed start (the virtual host's tick, a steady clock). Without a
    // source the time stands at 0 and the clock does not run, so that answers do not depend on
    // how long a test takes. Called once per request, from the thread that hands it over.
    void SetTimeSource(std::function<std::int64_t()> source) { timeSource_ = std::move(source); }

    // Restore settings, factory and backup copies, other parameter groups, run and LED states.
    MaintenanceState& maintenance() { return state_.maintenance; }
    const MaintenanceState& maintenance() const { return state_.maintenance; }
    // The boot loader's download: the image last downloaded, and the fault of falling silent
    // after a number of packets.
    DownloadState& download() { return state_.download; }
    const DownloadState& download() const { return state_.download; }
    // What the RAM test reports and how long it takes.
    RamTest& ramTest() { return state_.ramTest; }
    // What the ZigBee radio test reports and how long it takes.
    ZigbeeTest& zigbeeTest() { return state_.zigbeeTest; }

    // The module's own line settings; a linked port delivers nothing when the PC's differ.
    void SetLine(const devlink::LineSettings& line) { line_ = line; }
    // The settings the module listens with now: its own, or kDownloadBaud while its boot loader
    // expects program packets.
    devlink::LineSettings line() const;

    Faults& faults() { return faults_; }
    const Faults& faults() const { return faults_; }
    // Time from the last request to its answer: the reply delay, plus the time the command
    // takes (restoring the defaults).
    unsigned ReplyDelayMs() const { return faults_.replyDelayMs + state_.answerDelayMs; }

    // The last kLogLimit frames received, oldest first, whether answered or not.
    static constexpr std::size_t kLogLimit = 1000;
    const std::deque<std::vector<std::uint8_t>>& ReceivedFrames() const { return received_; }
    // Frames received and frames answered since construction.
    std::size_t ReceivedCount() const { return receivedCount_; }
    std::size_t AnsweredCount() const { return answeredCount_; }

  private:
    void Log(std::span<const std::uint8_t> request);
    bool StoppedByFault() const;
    std::vector<std::uint8_t> Answer(std::span<const std::uint8_t> request);
    bool Takes(const Command& command, std::uint8_t address) const;
    std::int64_t Now() const { return timeSource_ ? timeSource_() : 0; }

    // Between Handle and AnalogueOutputNow. A module that is copied or assigned gets a lock of
    // its own.
    struct OwnLock {
        OwnLock() = default;
        OwnLock(const OwnLock&) {}
        OwnLock& operator=(const OwnLock&) { return *this; }
        std::mutex mutex;
    };
    mutable OwnLock lock_;
    ModuleState state_;
    devlink::LineSettings line_;
    Faults faults_;
    std::function<std::int64_t()> timeSource_;
    std::deque<std::vector<std::uint8_t>> received_;
    std::size_t receivedCount_ = 0;
    std::size_t answeredCount_ = 0;
};

}  // namespace sim
