// The reader thread of a port session: it waits for a stop request, a write request or received
// data (in that order when several are pending), reads blocks and hands each to the owner with
// WM_PORT_DATA, writes the write buffer and reports WM_PORT_SENT. Every step returns false when
// the reader has to end: a stop request, a stopped session, a device that is gone.
//
// A write goes before input that is already waiting. An owner queues its next request from
// the handler of an answer; when that answer reached the line in two pieces, the second piece
// would otherwise be handed over as the answer to the request not yet written, and the request
// the owner queues for it would overwrite that one in the write buffer: a request lost without
// a trace. Written first, the request's purge discards the piece, as it discards all input that
// came before a request.

#include <utility>
#include <vector>

#include "link/Crc.h"
#include "transport/PortSession.h"

namespace transport {
namespace {

struct EventMessage {
    std::uint32_t event;
    unsigned message;
};

// The comm events other than received characters, in the order their messages are sent.
constexpr EventMessage kEventMessages[] = {
    {devlink::EV_CTS, devlink::WM_PORT_CTS},         {devlink::EV_BREAK, devlink::WM_PORT_BREAK},
    {devlink::EV_ERR, devlink::WM_PORT_ERROR},       {devlink::EV_RING, devlink::WM_PORT_RING},
    {devlink::EV_RXFLAG, devlink::WM_PORT_FLAGCHAR},
};

bool CrcChecks(std::span<const std::uint8_t> reply) {
    return devlink::CrcValid(reply);
}

}  // namespace

void PortSession::RunReader() {
    platform::RaiseCurrentThreadPriority();
    while (Step()) {
    }
    {
        std::lock_guard gate(gate_);
        ended_ = true;
    }
    CloseDevice();
    readerRunning_ = false;
}

bool PortSession::Step() {
    const platform::SerialWait wait = device_.Wait();
    switch (wait.wake) {
        case platform::SerialWake::Stop:
            return false;
        case platform::SerialWake::CommEvent:
            return OnCommEvent();
        case platform::SerialWake::WriteRequest:
            return WriteQueued();
        case platform::SerialWake::Failed:
            return Report(*wait.failure);
    }
    return false;
}

// Acts on every event the port is configured for, whichever of them occurred.
bool PortSession::OnCommEvent() {
    const std::uint32_t events = device_.ConfiguredEvents();
    if ((events & devlink::EV_RXCHAR) != 0 && !Receive()) return false;
    for (const EventMessage& entry : kEventMessages) {
        if ((events & entry.event) != 0 && !Notify(entry.message)) return false;
    }
    return true;
}

// Delivers blocks while bytes are waiting and no write is. Once an answer has ended by its
// length, what comes after it answers nothing: it is dropped until the next write.
bool PortSession::Receive() {
    for (;;) {
        if (device_.WriteRequested()) return true;
        platform::SerialCount queued;
        {
            std::lock_guard lock(portLock_);
            queued = device_.QueuedBytes();
            if (!queued.failure && queued.count > 0 && answered_) DiscardInput();
        }
        if (queued.failure) return Report(*queued.failure);
        if (queued.count == 0 || answered_) return true;
        if (!ReadAndDeliver()) return false;
    }
}

bool PortSession::ReadAndDeliver() {
    auto block = std::make_unique<devlink::PortBlock>();
    platform::SerialCount read;
    {
        std::lock_guard lock(portLock_);
        read = device_.Read(*block, {replyLength_, &CrcChecks});
    }
    answered_ = read.complete;
    if (read.stopped) return false;
    // A failed read that leaves the device usable still delivers what it got, if only 0 bytes.
    if (read.failure && !Report(*read.failure)) return false;
    return DeliverBlock(std::move(block), read.count);
}

// Input not read yet is discarded before every write: what comes next answers this request.
bool PortSession::WriteQueued() {
    device_.ResetWrite();
    std::vector<std::uint8_t> pending;
    {
        std::lock_guard lock(bufferLock_);
        pending.assign(writeBuffer_.begin(),
                       writeBuffer_.begin() + static_cast<std::ptrdiff_t>(writeLength_));
        replyLength_ = writeReplyLength_;
    }
    answered_ = false;
    device_.WaitForSilence();
    std::optional<platform::SerialFailure> failure;
    {
        std::lock_guard lock(portLock_);
        DiscardInput();
        failure = device_.Write(pending);
    }
    if (failure && !Report(*failure)) return false;
    return Notify(devlink::WM_PORT_SENT);
}

void PortSession::DiscardInput() {
    const platform::SerialCount queued = device_.QueuedBytes();
    device_.Purge();
    if (!queued.failure) discarded_ += queued.count;
}

}  // namespace transport
