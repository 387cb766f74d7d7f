#pragma once
// The second communication layer: transports that exchange request/reply blocks with an
// outside device, independent of the module link. A listener creates transports by type code
// and owns them; each request/reply transport has one request outstanding, guarded by a reply
// time-out from the timer service, and hands every block it receives to the requester and to
// its listeners.
//
// Threads: user-interface thread only. Serial blocks arrive through the window's WM_PORT_DATA
// (sent by the port's reader thread), datagrams through the host's socket readiness.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "transport/CDTimer.h"

namespace Comm {

class IComm;
class ICommListener;

// What every transport needs from its surroundings. The host, the timer service and the main
// window must outlive the transports.
struct CommContext {
    kit::Host& host;
    Timer::CDTimer& timer;
    // The application's main window, under which the transports' hidden windows are made;
    // configuring fails while it has no window.
    const kit::Dialog* mainWindow = nullptr;
};

// Type codes of CreateComm.
enum CommType : int { kCommUdp = 0, kCommUdpWatch = 1, kCommSerial = 2 };

class ICommListener {
  public:
    ICommListener() = default;
    // Destroys every transport it created.
    virtual ~ICommListener();
    ICommListener(const ICommListener&) = delete;
    ICommListener& operator=(const ICommListener&) = delete;

    // A block from `comm`: the reply to this listener's request, or anything the transport
    // received while this listener is registered. `sender` is empty except on the watch
    // transport, where it names the sender.
    virtual void OnReceive(IComm* comm, std::span<const std::uint8_t> data,
                           const std::string& sender) = 0;
    // This listener's request got no reply in time. `comm` is null when the time-out comes from
    // outside this family (the module link).
    virtual void OnTimeout(IComm* /*comm*/) {}

    // Creates a transport of `typeCode` (CommType), owned by this listener; any other code
    // creates nothing. The result, null included, is appended to the owned list.
    IComm* CreateComm(const CommContext& context, int typeCode);

  private:
    std::vector<std::unique_ptr<IComm>> owned_;
};

class IComm : public Timer::ITimerListener {
  public:
    ~IComm() override;
    IComm(const IComm&) = delete;
    IComm& operator=(const IComm&) = delete;

    // Registers `listener` for every block received (at the end of the list, once). False for
    // null.
    virtual bool AddListener(ICommListener* listener) = 0;
    virtual void RemoveListener(ICommListener* listener) = 0;
    // Queues a copy of `data`; it is sent when no request is outstanding, and `requester` hears
    // of its reply (when `wantReply`) or of no reply within `timeoutMs`. False when the
    // transport sends nothing.
    virtual bool Send(bool wantReply, std::span<const std::uint8_t> data, int timeoutMs,
                      ICommListener* requester) = 0;
    // Takes a configuration string (its form depends on the transport). The current string is
    // accepted at once; an invalid one is refused and changes nothing.
    virtual bool Configure(const std::string& configuration) = 0;
    virtual bool Open() = 0;
    virtual bool Close() = 0;

    // The configuration taken last; empty when not configured.
    const std::string& Configuration() const { return configuration_; }
    // The transport's hidden window ("IComm"); null until configured with a main window.
    kit::Dialog* Window() const;

  protected:
    explicit IComm(const CommContext& context);

    // Makes the transport's hidden window and the timer service's window exist; false when
    // there is no main window yet.
    bool EnsureWindows();
    // Hands WM_PORT_DATA of the hidden window to `onData` (block, count); the block is the
    // caller's to free.
    virtual void OnPortData(std::span<const std::uint8_t> /*block*/) {}

    const CommContext& context() const { return context_; }
    kit::Host& host() const { return context_.host; }
    Timer::CDTimer& timer() const { return context_.timer; }

    std::string configuration_;

  private:
    class HiddenWindow;

    CommContext context_;
    std::unique_ptr<HiddenWindow> window_;
};

// The listeners of one transport: not owned, each once, in registration order.
class ListenerList {
  public:
    // Moves an earlier registration of `listener` to the end; false for null.
    bool Add(ICommListener* listener);
    void Remove(ICommListener* listener);
    bool Empty() const { return listeners_.empty(); }
    void Clear() { listeners_.clear(); }
    // A copy, so that a listener may register or leave while the others are called.
    std::vector<ICommListener*> Snapshot() const { return listeners_; }

  private:
    std::vector<ICommListener*> listeners_;
};

}  // namespace Comm
