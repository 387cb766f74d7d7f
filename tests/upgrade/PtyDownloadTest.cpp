// One upgrade with the real serial driver on a pseudo-terminal. The simulated boot loader on
// the far side takes the packets only when the tool's line really runs at 115200 baud, so the
// download succeeds only when the driver switches the line's speed, and back to 9600 after.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include "UpgradeFixture.h"
#include "app/MainWindow.h"
#include "kit/VirtualHost.h"
#include "platform/PseudoTerminal.h"
#include "platform/SerialPorts.h"
#include "sim/PtyServer.h"
#include "transport/SerialPort.h"

namespace {

using upgradetest::Bytes;
using upgradetest::ImageBytes;
namespace id = app::id;

constexpr int kComNumber = 9;
// Generous: the reader runs in real time on a loaded machine with sanitizers.
constexpr int kLimitMs = 20000;

// A module without a user program, served on a new pseudo-terminal by a thread of its own.
// Only that thread touches the module until Stop has returned.
class ServedBootLoader {
  public:
    ServedBootLoader() {
        module.SetBootLoader(true);
        server_ = std::thread([this] {
            sim::PtyServerOptions options;
            options.endOnHangUp = false;  // the tool reopens the line to change its speed
            sim::PtyServer(module, terminal, options, [this] { return stop_.load(); }).Run();
        });
    }
    ~ServedBootLoader() { Stop(); }
    ServedBootLoader(const ServedBootLoader&) = delete;
    ServedBootLoader& operator=(const ServedBootLoader&) = delete;

    void Stop() {
        stop_ = true;
        if (server_.joinable()) server_.join();
    }

    sim::Module module{sim::Model::RAZ6100, 1};
    platform::PseudoTerminal terminal;

  private:
    std::atomic<bool> stop_{false};
    std::thread server_;
};

// Runs the reader's messages as they come and the window's timers in between, the virtual
// clock going no faster than the real one; false when `done` did not hold within the limit.
bool RunUntil(kit::VirtualHost& host, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds{kLimitMs};
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        if (!host.WaitForSend(2)) host.Advance(2);
    }
    return true;
}

TEST(PtyDownloadTest, TheRealDriverSwitchesTheLineForThePacketsAndBack) {
    ServedBootLoader served;
    const std::string entry =
        "COM" + std::to_string(kComNumber) + "=" + served.terminal.SlavePath();
    setenv(platform::kPortMapVariable, entry.c_str(), 1);
    const std::filesystem::path imagePath = testsupport::TempPath("pty_program.BIN");
    const Bytes image = ImageBytes(1100, "RAZSIM-VERSION:V5321");
    std::ofstream(imagePath, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()),
               static_cast<std::streamsize>(image.size()));

    kit::VirtualHost host;
    app::AppSettings settings;
    settings.userEdition = false;
    app::OrderContext order;
    auto serial = std::make_unique<transport::CSerialPort>(host);
    app::MainWindowServices services{serial.get(),
                                     [] { return std::vector<int>{kComNumber}; },
                                     "/nonexistent/VOD6100.spi",
                                     nullptr,
                                     {}};
    auto window = std::make_unique<app::ZERO6100VOZUza>(host, settings, order, services);
    window->Create();
    ASSERT_TRUE(RunUntil(host, [&] { return !window->Text(id::kBootVersion).empty(); }));
    window->SetText(id::kProgramPath, imagePath.string());
    ASSERT_TRUE(window->UserClick(id::kUpgrade));
    ASSERT_TRUE(window->linkState().upgradeActive);
    const bool ended = RunUntil(host, [&] { return !window->linkState().upgradeActive; });

    std::vector<std::string> boxes;
    for (const auto& box : host.Boxes()) boxes.push_back(box.text);
    window.reset();
    serial.reset();
    while (host.WaitForSend(100)) {
    }
    served.Stop();
    unsetenv(platform::kPortMapVariable);
    std::filesystem::remove(imagePath);

    ASSERT_TRUE(ended);
    EXPECT_EQ(boxes.back(), "升级完毕");
    EXPECT_FALSE(served.module.InBootLoader());
    Bytes padded = image;
    padded.resize(3 * 512, 0xFF);
    EXPECT_EQ(served.module.download().program, padded);
    EXPECT_EQ(served.module.deviceVersion(), 0x5321);
    EXPECT_EQ(served.terminal.Line().baud, 9600);
}

}  // namespace
