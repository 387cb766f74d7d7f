#pragma once
// The main window on a virtual host, wired to a simulated module on COM9.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "app/MainWindowIds.h"
#include "kit/VirtualHost.h"
#include "sim/LinkedPort.h"
#include "sim/Module.h"

namespace apptest {

using Bytes = std::vector<std::uint8_t>;

class MainWindowFixture : public ::testing::Test {
  protected:
    kit::VirtualHost host;
    sim::Module module{sim::Model::RAZ6100, 1};
    sim::LinkedPort port{host, module, 9};
    app::AppSettings settings;
    app::OrderContext order;
    std::vector<int> ports{9};
    std::string settingsPath = "/nonexistent/VOD6100.spi";
    std::unique_ptr<app::ZERO6100VOZUza> window;

    void Start() {
        app::MainWindowServices services;
        services.port = &port;
        services.listPorts = [this] { return ports; };
        services.settingsPath = settingsPath;
        window = std::make_unique<app::ZERO6100VOZUza>(host, settings, order, services);
        window->Create();
    }

    // Runs until the module has been found and selected.
    void StartAndFindModule() {
        Start();
        host.Advance(800);
        ASSERT_TRUE(window->linkState().currentModule.has_value());
    }

    std::vector<Bytes> Received() const {
        return {module.ReceivedFrames().begin(), module.ReceivedFrames().end()};
    }

    std::string Status() const { return window->Text(app::id::kStatusLine); }
};

}  // namespace apptest
