#pragma once
// The QApplication of the test program and a bounded wait on the Qt event loop.

#include <gtest/gtest.h>

#include <functional>

#include "qtview/QtHost.h"

namespace qtview_test {

// Tests with a Qt host. Windows closed during a test are deleted before the host goes.
class HostTest : public ::testing::Test {
  protected:
    ~HostTest() override;

    qtview::QtHost host;
};

// Handles Qt events until `done` holds or `guardMs` of real time have passed; returns `done()`.
// The guard only bounds a broken case; tests wait for events, never for a time.
bool SpinUntil(const std::function<bool()>& done, int guardMs = 5000);

}  // namespace qtview_test
