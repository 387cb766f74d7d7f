#pragma once
// The tool's main window as the program runs it: the Qt host (offscreen, answering every box
// with its default button), the real serial driver and the ports the machine lists.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AppSettings.h"
#include "app/MainWindow.h"
#include "qtview/QtHost.h"
#include "transport/SerialPort.h"

namespace e2etest {

class ToolWindowFixture : public ::testing::Test {
  protected:
    ToolWindowFixture();
    ~ToolWindowFixture() override;
    // Closes the window and its port, before the module on the other side of the line goes.
    void TearDown() override;

    // Lists `portEntry` ("COMn=device") as the machine's ports, then creates and shows the
    // main window, which opens the first port listed.
    void StartTool(const std::string& portEntry);

    // True when the identify poll has found a module and the window has selected it.
    bool ModuleSelected() const;
    std::string Text(int id) const { return window->Text(id); }

    qtview::QtHost host;
    transport::CSerialPort port{host};
    app::AppSettings settings;
    app::OrderContext order;
    std::unique_ptr<app::ZERO6100VOZUza> window;
};

}  // namespace e2etest
