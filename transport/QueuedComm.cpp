/*
 * Keeps one request outstanding at a time: Send queues it, and SendNext makes it current,
 * transmits it and starts its time-out. A received block or the elapsed timer then clears it and
 * calls SendNext again.
 */
#include "transport/QueuedComm.h"

namespace Comm {
namespace {

constexpr int kReplyTimerId = 0;

}  // namespace

CQueuedComm::~CQueuedComm() {
    timer().RemoveTimer(this, kReplyTimerId);
}

bool CQueuedComm::Send(bool wantReply, std::span<const std::uint8_t> data, int timeoutMs,
                       ICommListener* requester) {
    auto request = std::make_unique<CommRequest>();
    request->wantReply = wantReply;
    request->data.assign(data.begin(), data.end());
    request->timeout = timeoutMs;
    request->requester = requester;
    queue_.push_back(std::move(request));
    if (!current_) SendNext();
    return true;
}

void CQueuedComm::SendNext() {
    if (queue_.empty()) return;
    current_ = std::move(queue_.front());
    queue_.pop_front();
    Transmit(current_->data);
    timer().AddTimer(this, current_->timeout, kReplyTimerId, true);
}

void CQueuedComm::Arrived(std::span<const std::uint8_t> data) {
    const bool replyWanted = current_ && current_->wantReply;
    ICommListener* requester = replyWanted ? current_->requester : nullptr;
    if (requester != nullptr) requester->OnReceive(this, data, {});
    for (ICommListener* listener : listeners_.Snapshot()) {
        if (!replyWanted || listener != requester) listener->OnReceive(this, data, {});
    }
    // Must come before SendNext, which starts the same timer id for the next request; removed
    // afterwards, that request would have no time-out.
    timer().RemoveTimer(this, kReplyTimerId);
    current_.reset();
    SendNext();
}

void CQueuedComm::OnTimerElapsed(int id) {
    if (id != kReplyTimerId || !current_) return;
    // The request is still current here, so a Send from inside OnTimeout only queues, and SendNext
    // below keeps the order.
    if (current_->requester != nullptr) current_->requester->OnTimeout(this);
    current_.reset();
    SendNext();
}

}  // namespace Comm
