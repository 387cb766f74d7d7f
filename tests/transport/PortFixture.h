#pragma once
// The driver on a pseudo-terminal under the virtual host: an owner window that records what
// the port sends it, the line's far end, and bounded real-time waits for the reader thread.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ObservedHost.h"
#include "kit/Dialog.h"
#include "kit/VirtualHost.h"
#include "link/SerialLink.h"
#include "platform/PseudoTerminal.h"
#include "platform/SerialPorts.h"
#include "transport/SerialPort.h"

namespace transporttest {

using Bytes = std::vector<std::uint8_t>;

inline Bytes ToBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// Generous limits: the reader runs in real time on a loaded machine with sanitizers.
constexpr int kLimitMs = 5000;

// Polls `done` every millisecond until it holds or `limitMs` of real time have passed.
inline bool WaitUntil(const std::function<bool()>& done, int limitMs = kLimitMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds{limitMs};
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds{1});
    }
    return true;
}

// Lists `device` as "COM<number>" for the port service.
inline void MapPort(int number, const std::string& device) {
    const std::string entry = "COM" + std::to_string(number) + "=" + device;
    setenv(platform::kPortMapVariable, entry.c_str(), 1);
}

// The owner window: keeps every block (and frees it) and every notice with its lParam.
class PortOwner : public kit::Dialog {
  public:
    explicit PortOwner(kit::Host& host) : Dialog(host, kit::DialogTemplate{}) {
        AddMessageRoutes(*this, {
                                    {devlink::WM_PORT_DATA, &PortOwner::OnData},
                                    {devlink::WM_PORT_SENT, &PortOwner::OnSent},
                                    {devlink::WM_PORT_FLAGCHAR, &PortOwner::OnFlagChar},
                                    {devlink::WM_PORT_GONE, &PortOwner::OnGone},
                                });
    }

    struct Notice {
        unsigned message;
        kit::LParam port;
        bool operator==(const Notice&) const = default;
    };

    std::vector<Bytes> blocks;
    std::vector<Notice> notices;   // WM_PORT_SENT, WM_PORT_FLAGCHAR, WM_PORT_GONE, in order
    std::vector<unsigned> order;   // every message, in arrival order
    std::function<void()> onData;  // runs inside the data handler, after recording

    std::size_t ReceivedBytes() const {
        std::size_t total = 0;
        for (const Bytes& block : blocks) total += block.size();
        return total;
    }
    Bytes Joined() const {
        Bytes all;
        for (const Bytes& block : blocks) all.insert(all.end(), block.begin(), block.end());
        return all;
    }

  private:
    kit::LResult OnData(kit::WParam w, kit::LParam l) {
        const std::unique_ptr<devlink::PortBlock> block(reinterpret_cast<devlink::PortBlock*>(w));
        blocks.emplace_back(block->begin(), block->begin() + l);
        order.push_back(devlink::WM_PORT_DATA);
        if (onData) onData();
        return 0;
    }
    kit::LResult OnSent(kit::WParam, kit::LParam l) { return Record(devlink::WM_PORT_SENT, l); }
    kit::LResult OnFlagChar(kit::WParam, kit::LParam l) {
        return Record(devlink::WM_PORT_FLAGCHAR, l);
    }
    kit::LResult OnGone(kit::WParam, kit::LParam l) { return Record(devlink::WM_PORT_GONE, l); }
    kit::LResult Record(unsigned message, kit::LParam l) {
        notices.push_back({message, l});
        order.push_back(message);
        return 0;
    }
};

class PortFixture : public testing::Test {
  protected:
    static constexpr int kPort = 9;

    void SetUp() override { MapPort(kPort, line->SlavePath()); }

    void TearDown() override {
        port.reset();
        // A reader left waiting for this thread ends once its send has run.
        while (host.WaitForSend(100)) {
        }
        unsetenv(platform::kPortMapVariable);
    }

    bool Open(const devlink::LineSettings& settings = {}, std::uint32_t events = devlink::EV_RXCHAR,
              int writeBufferSize = 1024) {
        return port->OpenPort(owner, kPort, settings, events, writeBufferSize);
    }
    bool OpenAndStart(const devlink::LineSettings& settings = {},
                      std::uint32_t events = devlink::EV_RXCHAR) {
        return Open(settings, events) && port->StartReader();
    }

    // Runs the reader's sends on this thread until `done` holds; false after the limit.
    bool Serve(const std::function<bool()>& done, int limitMs = kLimitMs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds{limitMs};
        while (!done()) {
            if (std::chrono::steady_clock::now() >= end) return false;
            host.WaitForSend(10);
        }
        return true;
    }
    bool ServeBytes(std::size_t count) {
        return Serve([&] { return owner.ReceivedBytes() >= count; });
    }

    // What the tool side wrote, as the far end reads it: `count` bytes or what came in time.
    Bytes ReadFromLine(std::size_t count) {
        Bytes got;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds{kLimitMs};
        while (got.size() < count && std::chrono::steady_clock::now() < end) {
            if (line->Wait(10) != platform::PtyWait::Readable) continue;
            Bytes chunk(count - got.size());
            chunk.resize(line->Read(chunk));
            got.insert(got.end(), chunk.begin(), chunk.end());
        }
        return got;
    }

    kit::VirtualHost host;
    ObservedHost observed{host};
    PortOwner owner{observed};
    std::unique_ptr<platform::PseudoTerminal> line = std::make_unique<platform::PseudoTerminal>();
    std::unique_ptr<transport::CSerialPort> port =
        std::make_unique<transport::CSerialPort>(observed);
};

}  // namespace transporttest
