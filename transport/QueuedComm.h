#pragma once
// What the serial and the UDP transport share: the request queue with one request
// outstanding, the reply time-out (id 0 on the timer service, one-shot, no retry) and the
// hand-out of every received block to the requester and the listeners. The transports add how
// a request goes out and how blocks come in.

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <vector>

#include "transport/Comm.h"

namespace Comm {

struct CommRequest {
    bool wantReply = false;
    std::vector<std::uint8_t> data;  // the transport's own copy
    int timeout = 0;                 // milliseconds
    ICommListener* requester = nullptr;
};

class CQueuedComm : public IComm {
  public:
    // Removes the reply time-out; queued requests are dropped unsent.
    ~CQueuedComm() override;

    bool AddListener(ICommListener* listener) override { return listeners_.Add(listener); }
    void RemoveListener(ICommListener* listener) override { listeners_.Remove(listener); }
    bool Send(bool wantReply, std::span<const std::uint8_t> data, int timeoutMs,
              ICommListener* requester) override;
    // Reply time-out (id 0): the requester's OnTimeout, then the next request.
    void OnTimerElapsed(int id) override;

    // Requests waiting behind the current one.
    std::size_t Queued() const { return queue_.size(); }
    bool Outstanding() const { return current_ != nullptr; }

  protected:
    explicit CQueuedComm(const CommContext& context) : IComm(context) {}

    // Puts the request's bytes on the line or the network; a failure is not reported (the
    // request then ends by its time-out).
    virtual void Transmit(std::span<const std::uint8_t> data) = 0;
    // A received block: to the requester of a current request that wants a reply, then to every
    // listener but that requester; then the current request is done and the next one goes.
    // Also without a current request, so unsolicited data sends the next queued one.
    void Arrived(std::span<const std::uint8_t> data);

  private:
    void SendNext();

    ListenerList listeners_;
    std::deque<std::unique_ptr<CommRequest>> queue_;
    std::unique_ptr<CommRequest> current_;
};

}  // namespace Comm
