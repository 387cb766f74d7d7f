/*
 * Plays a UDP measuring device that reads the module's two analogue outputs, in either voltage or
 * current mode. A datagram goes through TakeRequest, which checks it, switches the mode if asked
 * and builds the answer, and then through Answer, which sends it. Two drivers share this path:
 * ServeOn hooks the socket into a host's event loop, while Serve blocks its own thread until told
 * to stop. The fault settings are consulted along the way to delay, spoil, redirect or suppress
 * the answer.
 */
#include "sim/Meter.h"

#include <chrono>
#include <cmath>
#include <system_error>
#include <thread>

#include "platform/Log.h"
#include "platform/LoopbackAliases.h"

namespace sim {
namespace {

constexpr std::size_t kReadRequestSize = 16;
constexpr std::size_t kSwitchRequestSize = 19;
constexpr std::size_t kAnswerSize = 16;
constexpr std::uint8_t kReadKind = 0x0C;
constexpr std::uint8_t kSwitchKind = 0x0D;
constexpr std::uint16_t kReadCommand = 110;
constexpr std::uint16_t kSwitchCommand = 10003;
constexpr std::uint8_t kSwitchParameter = 0x0E;
constexpr std::uint8_t kReadAnswer = 'L';
constexpr std::uint8_t kSwitchAnswer = 'M';
constexpr std::uint8_t kWrongFirstByte = 'X';
constexpr double kRawPerUnit = 500.0;  // the tool reads raw * 2 / 1000
// Foreign answers come from the same host number one network further on (127.0.1.N).
constexpr std::uint32_t kForeignOffset = 0x100;
constexpr int kStopCheckMs = 100;

// Low byte first, unlike the module's Modbus words: the bytes 6E 00 give 110, the read command.
std::uint16_t Le16(const std::uint8_t* at) {
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

void PutLe16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t value) {
    out[at] = static_cast<std::uint8_t>(value & 0xFFU);
    out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// A value of 5.0 becomes 2500, which the tool turns back into 5. Values beyond about 65.5 either
// way are clamped, so that the cast cannot wrap: 70.0 gives 32767 and not a negative number.
std::int16_t Raw(double value) {
    return static_cast<std::int16_t>(std::clamp(std::lround(value * kRawPerUnit), -32768L, 32767L));
}

}  // namespace

Meter::Meter(const Module& module, std::uint32_t address) : module_(module), address_(address) {
    // A failed open throws, so a constructed meter holds its address and port.
    if (!socket_.Open({address, kMeterPort})) {
        throw std::system_error(std::make_error_code(std::errc::address_in_use),
                                "meter at " + AddressText() + ": " + socket_.LastError());
    }
}

std::unique_ptr<Meter> Meter::OnFreeLoopback(const Module& module) {
    // Where only 127.0.0.1 can be had, meters of tests running side by side take turns.
    const bool aliases = platform::LoopbackAliasesWork();
    const std::uint8_t first = aliases ? 2 : 1;
    const std::uint8_t last = aliases ? 254 : 1;
    // `last` must stay below 255: an 8-bit counter would wrap to 0 there and the loop would not
    // end on its own.
    for (std::uint8_t host = first; host <= last; ++host) {
        try {
            return std::make_unique<Meter>(module, platform::Ipv4(127, 0, 0, host));
        } catch (const std::system_error&) {
            // taken by another meter: try the next address
        }
    }
    throw std::system_error(std::make_error_code(std::errc::address_in_use),
                            "no free loopback address for a meter");
}

Meter::~Meter() {
    *alive_ = false;
    // Delayed answers still queued in the host hold their own copy of the flag cleared above, and
    // so skip the destroyed meter.
    if (host_ != nullptr) host_->UnwatchSocket(socket_.Handle());
}

// The host must outlive the meter, whose destructor calls it again to end the watch.
void Meter::ServeOn(kit::Host& host) {
    host_ = &host;
    host.WatchSocket(socket_.Handle(), [this] { OnReadable(); });
}

void Meter::OnReadable() {
    const std::optional<MeterReply> reply = TakeRequest();
    if (!reply) return;
    if (faults_.replyDelayMs == 0) {
        Answer(*reply);
        return;
    }
    // The answer was built when the request came in, so a delayed one carries the readings and the
    // mode of that moment.
    host_->Post(
        nullptr,
        [this, alive = alive_, answer = *reply] {
            if (*alive) Answer(answer);
        },
        faults_.replyDelayMs);
}

void Meter::Serve(const std::function<bool()>& stopRequested) {
    const platform::SocketHandle handle = socket_.Handle();
    while (!stopRequested()) {
        // The wait is limited to 100 ms so that a stop request is noticed even when no datagram
        // arrives.
        if (platform::WaitReadable({&handle, 1}, kStopCheckMs).empty()) continue;
        const std::optional<MeterReply> reply = TakeRequest();
        if (!reply) continue;
        std::this_thread::sleep_for(std::chrono::milliseconds(faults_.replyDelayMs));
        Answer(*reply);
    }
}

std::array<std::int16_t, 2> Meter::RawReadings() const {
    const Quantity measured = mode_ == MeterMode::Current ? Quantity::Current : Quantity::Voltage;
    std::array<std::int16_t, 2> raw{};
    for (int channel = 0; channel < 2; ++channel) {
        const AnalogueOutput output = module_.AnalogueOutputNow(channel);
        const bool connected = !faults_.wireOff[static_cast<std::size_t>(channel)];
        // A channel reads 0 when its wire is off or when the output delivers the other quantity,
        // such as a current output in voltage mode.
        raw[static_cast<std::size_t>(channel)] =
            connected && output.quantity == measured ? Raw(output.value) : std::int16_t{0};
    }
    return raw;
}

std::optional<MeterReply> Meter::TakeRequest() {
    // The zeroed buffer lets the fields at 6 and 10 be read even from a very short datagram; the
    // exact length checks below then reject it.
    std::array<std::uint8_t, 64> request{};
    MeterReply reply;
    const std::optional<std::size_t> length = socket_.ReceiveFrom(request, reply.to);
    if (!length) return std::nullopt;
    lastRequest_.assign(request.begin(), request.begin() + static_cast<std::ptrdiff_t>(*length));
    const std::uint16_t sequence = Le16(&request[6]);
    const std::uint16_t command = Le16(&request[10]);
    if (*length == kReadRequestSize && request[0] == kReadKind && command == kReadCommand) {
        ++requests_;
        reply.bytes = BuildAnswer(kReadAnswer, sequence, command);
    } else if (*length == kSwitchRequestSize && request[0] == kSwitchKind &&
               command == kSwitchCommand && request[12] == kSwitchParameter && request[18] <= 1) {
        ++requests_;
        // The mode changes before the answer is built, so the answer to a switch already holds
        // readings of the new quantity.
        mode_ = request[18] == 1 ? MeterMode::Current : MeterMode::Voltage;
        reply.bytes = BuildAnswer(kSwitchAnswer, sequence, command);
    } else {
        return std::nullopt;  // not a request of this meter: a real one ignores it too
    }
    // Tested last: a silent meter still counts the request and switches its mode.
    if (faults_.silent) return std::nullopt;
    return reply;
}

std::vector<std::uint8_t> Meter::BuildAnswer(std::uint8_t kind, std::uint16_t sequence,
                                             std::uint16_t command) const {
    std::vector<std::uint8_t> answer(kAnswerSize, 0);
    answer[0] = faults_.wrongFirstByte ? kWrongFirstByte : kind;
    PutLe16(answer, 4, static_cast<std::uint16_t>(kAnswerSize));
    // The sequence number is echoed from the request. Bytes not set here stay zero.
    PutLe16(answer, 6, sequence);
    PutLe16(answer, 8, command);
    const std::array<std::int16_t, 2> raw = RawReadings();
    // The cast keeps the bit pattern of a negative reading: -500 becomes 0xFE0C and is sent as 0C
    // FE.
    PutLe16(answer, 12, static_cast<std::uint16_t>(raw[0]));
    PutLe16(answer, 14, static_cast<std::uint16_t>(raw[1]));
    return answer;
}

void Meter::Answer(const MeterReply& reply) {
    platform::UdpSocket* from = &socket_;
    if (faults_.foreignSender) {
        if (!foreign_.IsOpen() && !foreign_.Open({address_ + kForeignOffset, 0})) {
            platform::Log("meter", "no foreign address: " + foreign_.LastError());
            return;
        }
        from = &foreign_;
    }
    if (!from->SendTo(reply.bytes, reply.to)) {
        platform::Log("meter", "answer not sent: " + from->LastError());
    }
}

}  // namespace sim
