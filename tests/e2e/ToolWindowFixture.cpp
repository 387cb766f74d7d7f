/*
 * Starts the main window on a port list taken from an environment variable and takes it down
 * again. StartTool sets the variable, hands the window the port and the listing function, and
 * shows it. TearDown destroys the window while host and port still exist, and the destructor
 * clears the variable for the next test.
 */
#include "ToolWindowFixture.h"

#include <cstdlib>
#include <vector>

#include "app/MainWindowIds.h"
#include "platform/SerialPorts.h"
#include "tests/support/QtEventLoop.h"

namespace e2etest {
namespace {

std::vector<int> ListPortNumbers() {
    std::vector<int> numbers;
    for (const platform::SerialPortEntry& entry : platform::ListSerialPorts()) {
        numbers.push_back(entry.number);
    }
    return numbers;
}

}  // namespace

ToolWindowFixture::ToolWindowFixture() {
    host.SetInteractive(false);
}

ToolWindowFixture::~ToolWindowFixture() {
    unsetenv(platform::kPortMapVariable);
}

void ToolWindowFixture::TearDown() {
    window.reset();
    testsupport::DeleteClosedWindows();
}

void ToolWindowFixture::StartTool(const std::string& portEntry) {
    // This comes before the window is created, so that its first listing already finds the entry.
    setenv(platform::kPortMapVariable, portEntry.c_str(), 1);
    app::MainWindowServices services;
    services.port = &port;
    services.listPorts = ListPortNumbers;
    services.settingsPath = "/nonexistent/VOD6100.spi";  // the user edition never reads it
    window = std::make_unique<app::ZERO6100VOZUza>(host, settings, order, std::move(services));
    ASSERT_NE(host.Show(*window), nullptr);
}

bool ToolWindowFixture::ModuleSelected() const {
    return window->ItemCount(app::id::kModuleNames) == 1 &&
           window->Selection(app::id::kModuleNames) == 0 &&
           window->linkState().currentModule.has_value();
}

}  // namespace e2etest
