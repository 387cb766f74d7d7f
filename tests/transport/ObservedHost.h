#pragma once
// A host that forwards to a VirtualHost and counts the sends other threads start, so that a
// test can tell when the reader thread is waiting for the user-interface thread.

#include <atomic>

#include "kit/ForwardingHost.h"
#include "kit/VirtualHost.h"

namespace transporttest {

class ObservedHost final : public kit::ForwardingHost {
  public:
    explicit ObservedHost(kit::VirtualHost& inner) : kit::ForwardingHost(inner) {}

    int SendsStarted() const { return sendsStarted_; }

    kit::LResult Send(const std::function<kit::LResult()>& call) override {
        if (!OnUiThread()) ++sendsStarted_;
        return kit::ForwardingHost::Send(call);
    }

  private:
    std::atomic<int> sendsStarted_{0};
};

}  // namespace transporttest
