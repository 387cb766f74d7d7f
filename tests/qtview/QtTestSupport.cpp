#include "QtTestSupport.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <memory>

namespace qtview_test {
namespace {

// One QApplication for the whole program, made before the first test and gone after the last.
class QtEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { app_ = std::make_unique<QApplication>(argc_, argv_); }
    void TearDown() override { app_.reset(); }

  private:
    int argc_ = 1;
    char name_[13] = "qtview_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

HostTest::~HostTest() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool SpinUntil(const std::function<bool()>& done, int guardMs) {
    const QDeadlineTimer deadline(guardMs);
    QTimer wake;  // ends the last wait for events when nothing else happens
    wake.start(guardMs);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return done();
}

}  // namespace qtview_test
