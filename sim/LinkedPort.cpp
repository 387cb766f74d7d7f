/*
 * Passes written bytes straight to the simulated module and posts its reply to the host as delayed
 * tasks, which hand it to the owner dialog block by block. A session number ties the steps
 * together: opening, stopping and unplugging all raise it, and a task whose number is out of date
 * delivers nothing. A write is accepted only after OpenPort and then StartReader have succeeded.
 */
#include "sim/LinkedPort.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "kit/Dialog.h"

namespace sim {
namespace {

bool SameLine(const devlink::LineSettings& a, const devlink::LineSettings& b) {
    return a.baud == b.baud && a.parity == b.parity && a.dataBits == b.dataBits &&
           a.stopBits == b.stopBits;
}

// The lock fails once the port is destroyed, and the number differs once the session has ended;
// either way the reply is stale.
bool SessionLasts(const std::weak_ptr<const std::uint64_t>& session, std::uint64_t expected) {
    const auto current = session.lock();
    return current && *current == expected;
}

// Sends `reply` to `owner` in blocks, each a new PortBlock that the owner takes over, and
// stops as soon as the session ends (an owner may stop the port while handling a block).
void DeliverBlocks(kit::Dialog& owner, const std::vector<std::uint8_t>& reply,
                   const std::weak_ptr<const std::uint64_t>& session, std::uint64_t expected) {
    // The session is checked again before each block, because the SendMessage below runs the
    // owner's handler, which may end it.
    for (std::size_t done = 0; done < reply.size() && SessionLasts(session, expected);) {
        const std::size_t length = std::min(devlink::kBlockSize, reply.size() - done);
        auto* block = new devlink::PortBlock{};
        std::copy_n(reply.begin() + static_cast<std::ptrdiff_t>(done), length, block->begin());
        done += length;
        owner.SendMessage(devlink::WM_PORT_DATA, reinterpret_cast<kit::WParam>(block),
                          static_cast<kit::LParam>(length));
    }
}

}  // namespace

LinkedPort::LinkedPort(kit::Host& host, Module& module, int portNumber)
    : host_(host), module_(module), portNumber_(portNumber) {
    module_.SetTimeSource([&host] { return host.TickMilliseconds(); });
}

bool LinkedPort::OpenPort(kit::Dialog& owner, int port, const devlink::LineSettings& line,
                          std::uint32_t, int writeBufferSize) {
    // Comes before the checks, so a refused open also leaves the port closed and drops pending
    // replies.
    EndSession();
    if (port != portNumber_ || unplugged_) return false;
    owner_ = &owner;
    line_ = line;
    // A negative size counts as 0, which would otherwise turn into a huge unsigned limit; with 0
    // only empty writes pass.
    writeBufferSize_ = static_cast<std::size_t>(std::max(writeBufferSize, 0));
    open_ = true;
    return true;
}

bool LinkedPort::StartReader() {
    reading_ = open_;
    return reading_;
}

bool LinkedPort::QueueWrite(std::span<const std::uint8_t> bytes) {
    if (!reading_ || bytes.size() > writeBufferSize_) return false;
    if (writeObserver_) writeObserver_(bytes);
    // Unplugged by the observer: the bytes went out into nothing.
    if (!reading_ || !SameLine(line_, module_.line())) return true;
    std::vector<std::uint8_t> reply = module_.Handle(bytes);
    if (!reply.empty()) PostReply(std::move(reply));
    return true;
}

void LinkedPort::RequestStop() {
    EndSession();
}

void LinkedPort::Unplug() {
    // The open state is read before EndSession clears it; an owner is told of the loss only if the
    // port was open.
    kit::Dialog* owner = owner_;
    const bool wasOpen = open_;
    EndSession();
    unplugged_ = true;
    if (!wasOpen || owner == nullptr) return;
    const int number = portNumber_;
    // This task carries no session number, so it still reaches the owner although the session has
    // just ended.
    host_.Post(
        owner, [owner, number] { owner->SendMessage(devlink::WM_PORT_GONE, 0, number); }, 0);
}

void LinkedPort::EndSession() {
    ++*session_;
    open_ = false;
    reading_ = false;
}

void LinkedPort::PostReply(std::vector<std::uint8_t> reply) {
    const unsigned delay = module_.ReplyDelayMs();
    const unsigned pause = module_.faults().piecePauseMs;
    if (pause == 0 || reply.size() < 2) {
        PostPiece(std::move(reply), delay);
        return;
    }
    // An odd length gives the shorter piece first: 7 bytes go out as 3 and 4. Both delays count
    // from now, so the pause is added to the second one.
    const auto half = reply.begin() + static_cast<std::ptrdiff_t>(reply.size() / 2);
    PostPiece({reply.begin(), half}, delay);
    PostPiece({half, reply.end()}, delay + pause);
}

void LinkedPort::PostPiece(std::vector<std::uint8_t> piece, unsigned delayMs) {
    // The task captures copies and not `this`, since it may run after the port is gone. `owner` is
    // used only while the session lasts.
    kit::Dialog* owner = owner_;
    std::weak_ptr<const std::uint64_t> session = session_;
    const std::uint64_t expected = *session_;
    host_.Post(
        owner,
        [owner, session, expected, piece = std::move(piece)] {
            DeliverBlocks(*owner, piece, session, expected);
        },
        delayMs);
}

}  // namespace sim
