/*
 * Ties the Qt fixture to the shared event-loop helpers; closed windows are deleted while `host`
 * still exists, since members outlive the destructor body.
 */
#include "QtTestSupport.h"

#include <QCoreApplication>

#include <chrono>

#include "tests/support/QtEventLoop.h"

namespace qtview_test {

HostTest::~HostTest() {
    testsupport::DeleteClosedWindows();
}

bool SpinUntil(const std::function<bool()>& done, int guardMs) {
    return testsupport::SpinUntil(done, std::chrono::milliseconds{guardMs});
}

}  // namespace qtview_test
