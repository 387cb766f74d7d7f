/*
 * Turns a request frame into the module's reply: Handle logs it, stamps the time into the state,
 * stays quiet under a fault or without power, and otherwise lets Answer pick the handler by
 * function byte. Handlers work on the same state that the clock, unit-change and output functions
 * use. Handle, NextUnit, PowerCycle and AnalogueOutputNow take the lock; SetClock, line and
 * ClockNow do not.
 */
#include "sim/Module.h"

#include "link/Crc.h"
#include "sim/Commands.h"
#include "sim/ModuleClock.h"

namespace sim {
namespace {

// Address, function byte and the two CRC bytes.
constexpr std::size_t kShortestFrame = 4;

}  // namespace

Module::Module(Model model, std::uint8_t address) {
    state_.model = model;
    state_.address = address;
    // Both addresses must be in the block before it is copied below, or the two copies would hold
    // address 0.
    state_.parameters.SetSoftAddress(address);
    state_.parameters.SetHardwareAddress(address);
    // The module leaves the factory with its backup copy written.
    state_.maintenance.factoryParameters = state_.parameters;
    state_.maintenance.savedParameters = state_.parameters;
}

void Module::NextUnit() {
    const std::lock_guard lock(lock_.mutex);
    // Fields not copied below fall back to their defaults, so a new field that must outlast the
    // change of unit needs a line here. Faults, log and counters lie outside the state and stay.
    ModuleState next;
    next.model = state_.model;
    next.address = state_.address;
    next.bootLoaderVersion = state_.bootLoaderVersion;
    next.deviceVersion = state_.deviceVersion;
    next.hardwareVersion = state_.hardwareVersion;
    next.download = state_.download;
    next.clock = state_.clock;
    next.clockSetAtMs = state_.clockSetAtMs;
    next.unitErrors = state_.unitErrors;
    next.parameters.SetSoftAddress(next.address);
    next.parameters.SetHardwareAddress(next.address);
    next.parameters.SetSerialNumber(state_.parameters.serialNumber() + 1);
    next.maintenance.factoryParameters = next.parameters;
    next.maintenance.savedParameters = next.parameters;
    state_ = std::move(next);
}

void Module::PowerCycle() {
    const std::lock_guard lock(lock_.mutex);
    sim::PowerCycle(state_);
}

void Module::SetClock(const ClockState& time) {
    // SetClockReading stamps the clock with nowMs, which may still hold the last request's time;
    // the clock would then run ahead by the time since.
    state_.nowMs = Now();
    SetClockReading(state_, time);
}

devlink::LineSettings Module::line() const {
    devlink::LineSettings listening = line_;
    if (state_.download.ListensFast(Now())) listening.baud = kDownloadBaud;
    return listening;
}

ClockState Module::ClockNow() const {
    return AdvanceClock(state_.clock, Now() - state_.clockSetAtMs);
}

AnalogueOutput Module::AnalogueOutputNow(int channel) const {
    const std::lock_guard lock(lock_.mutex);
    return OutputOf(state_, channel);
}

std::vector<std::uint8_t> Module::Handle(std::span<const std::uint8_t> request) {
    const std::lock_guard lock(lock_.mutex);
    Log(request);
    state_.nowMs = Now();
    // Cleared before the early returns, so that ReplyDelayMs does not carry over the previous
    // command's time.
    state_.answerDelayMs = 0;
    if (StoppedByFault() || PoweredDown(state_)) return {};
    std::vector<std::uint8_t> reply = Answer(request);
    if (reply.empty()) return reply;
    ++answeredCount_;
    if (faults_.corruptCrc) reply.back() = static_cast<std::uint8_t>(~reply.back());
    return reply;
}

void Module::Log(std::span<const std::uint8_t> request) {
    ++receivedCount_;
    received_.emplace_back(request.begin(), request.end());
    if (received_.size() > kLogLimit) received_.pop_front();
}

bool Module::StoppedByFault() const {
    if (faults_.silent) return true;
    // With a limit of 2, the third request finds two answers counted and gets none; 0 stops the
    // answers at once.
    return faults_.stopAfterFrames >= 0 &&
           answeredCount_ >= static_cast<std::size_t>(faults_.stopAfterFrames);
}

std::vector<std::uint8_t> Module::Answer(std::span<const std::uint8_t> request) {
    if (IsHardwareVersionRequest(request)) {
        return state_.bootLoader ? Reply{} : HardwareVersionAnswer(state_);
    }
    if (request.size() < kShortestFrame || !devlink::CrcValid(request)) return {};
    const Command* command = FindCommand(request[1]);
    if (command == nullptr || !Takes(*command, request[0])) return {};
    if (faults_.refusedFunction != 0 && request[1] == faults_.refusedFunction) {
        return MakeException(state_.address, request[1], kDeviceFailure);
    }
    // The handler gets only the data: 4 bytes of an 8-byte frame, none of the shortest.
    return command->handler(state_, request.subspan(2, request.size() - kShortestFrame));
}

bool Module::Takes(const Command& command, std::uint8_t address) const {
    // A command not served by both must match the running firmware: one for the user program gives
    // false == false there.
    const bool served = command.servedBy == Firmware::Both ||
                        (command.servedBy == Firmware::BootLoader) == state_.bootLoader;
    const bool addressed = address == state_.address || (address == 0 && command.atAddressZero);
    return served && addressed;
}

}  // namespace sim
