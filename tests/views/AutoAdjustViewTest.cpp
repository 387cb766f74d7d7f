// The AQ calibration dialog as a person sees it: the Qt host, the simulated module on its line
// and the simulated instrument on real loopback UDP, in real time. The automatic current
// verification of an uncalibrated unit paints each reading by its band.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <QWidget>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "app/MainWindowIds.h"
#include "dialogs/calibration/CAutoAdjust.h"
#include "qtview/DialogView.h"
#include "qtview/QtHost.h"
#include "qtview/Screenshot.h"
#include "sim/LinkedPort.h"
#include "sim/Meter.h"
#include "sim/Module.h"
#include "tests/support/QtEventLoop.h"

namespace {

using namespace std::chrono_literals;

// The support library makes the program's QApplication before the first test.
class AutoAdjustView : public ::testing::Test {
  protected:
    void TearDown() override {
        window.reset();
        QApplication::processEvents();
    }

    // The factory edition's window on the simulated line, its instrument the simulated one;
    // every box takes its default button (OK for the questions).
    void OpenFactoryWindow() {
        settings.userEdition = false;
        host.SetInteractive(false);
        app::MainWindowServices services;
        services.port = &port;
        services.listPorts = [] { return std::vector<int>{9}; };
        services.settingsPath = "/nonexistent/VOD6100.spi";
        services.simulatedMeter = meter->AddressText();
        window = std::make_unique<app::ZERO6100VOZUza>(host, settings, order, services);
        ASSERT_NE(host.Show(*window), nullptr);
    }

    QColor Background(const qtview::DialogView& view, int id) const {
        return view.Widget(id)->palette().color(QPalette::Base);
    }

    qtview::QtHost host;
    sim::Module module{sim::Model::RAZ6100, 1};
    sim::LinkedPort port{host, module, 9};
    std::unique_ptr<sim::Meter> meter = sim::Meter::OnFreeLoopback(module);
    app::AppSettings settings;
    app::OrderContext order;
    std::unique_ptr<app::ZERO6100VOZUza> window;
};

TEST_F(AutoAdjustView, VerificationPaintsTheReadingsByTheirBands) {
    meter->ServeOn(host);
    module.parameters().SetAqFlags(0x03);  // both current, factory points
    module.parameters().SetAq0Zero(1250);
    module.parameters().SetAq0Full(3875);
    module.parameters().SetAq1Zero(1250);
    module.parameters().SetAq1Full(3875);
    OpenFactoryWindow();
    ASSERT_TRUE(
        testsupport::SpinUntil([&] { return window->linkState().currentModule.has_value(); }));

    bool ran = false;
    host.PushModal([&](kit::Dialog& d) {
        auto& dialog = dynamic_cast<calibration::CAutoAdjust&>(d);
        ran = true;
        ASSERT_TRUE(dialog.UserClick(1381));  // 设置电流型
        ASSERT_TRUE(
            testsupport::SpinUntil([&] { return meter->mode() == sim::MeterMode::Current; }));
        testsupport::SpinFor(500ms);
        ASSERT_TRUE(dialog.UserClick(1380));  // 自动验证 (mA)
        ASSERT_TRUE(testsupport::SpinUntil([&] { return dialog.autoVerifyStep() == 0; }, 15s));
        testsupport::SpinFor(500ms);
        const qtview::DialogView* view = host.ViewOf(dialog);
        ASSERT_NE(view, nullptr);
        // 20.300 mA on AQ0 is outside 19.9..20.1, 0.050 mA inside -0.1..0.1; 10 V never read.
        EXPECT_EQ(Background(*view, 1376), QColor(255, 0, 0)) << dialog.Text(1376);
        EXPECT_EQ(Background(*view, 1150), QColor(0, 255, 0)) << dialog.Text(1150);
        EXPECT_EQ(Background(*view, 1187), QColor(255, 255, 255));
        std::filesystem::create_directories(RAZ_SCREENSHOT_DIR);
        EXPECT_TRUE(
            qtview::GrabPng(dialog, std::string(RAZ_SCREENSHOT_DIR) + "/aq-calibration.png"));
        dialog.UserCancel();
    });
    EXPECT_TRUE(window->UserClick(app::id::kAqCalibration));
    EXPECT_TRUE(ran);
    EXPECT_FALSE(window->linkState().calibrationMode);
}

// After the automatic calibration (mA) the verification paints every current reading green:
// the picture of the README.
TEST_F(AutoAdjustView, AfterTheCalibrationEveryCurrentReadingIsGreen) {
    meter->ServeOn(host);
    OpenFactoryWindow();
    ASSERT_TRUE(
        testsupport::SpinUntil([&] { return window->linkState().currentModule.has_value(); }));

    bool ran = false;
    host.PushModal([&](kit::Dialog& d) {
        auto& dialog = dynamic_cast<calibration::CAutoAdjust&>(d);
        ran = true;
        ASSERT_TRUE(dialog.UserClick(1381));  // 设置电流型
        ASSERT_TRUE(
            testsupport::SpinUntil([&] { return meter->mode() == sim::MeterMode::Current; }));
        testsupport::SpinFor(500ms);
        ASSERT_TRUE(dialog.UserClick(1362));  // 自动校准 (mA)
        ASSERT_TRUE(testsupport::SpinUntil([&] { return dialog.autoCalibStep() == 0; }, 30s));
        ASSERT_TRUE(dialog.UserClick(1380));  // 自动验证 (mA)
        ASSERT_TRUE(testsupport::SpinUntil([&] { return dialog.autoVerifyStep() == 0; }, 30s));
        testsupport::SpinFor(500ms);
        const qtview::DialogView* view = host.ViewOf(dialog);
        ASSERT_NE(view, nullptr);
        for (const int reading : {1376, 1377, 1148, 1149, 1150, 1151}) {
            EXPECT_EQ(Background(*view, reading), QColor(0, 255, 0))
                << reading << " " << dialog.Text(reading);
        }
        std::filesystem::create_directories(RAZ_SCREENSHOT_DIR);
        EXPECT_TRUE(qtview::GrabPng(
            dialog, std::string(RAZ_SCREENSHOT_DIR) + "/aq-calibration-verified.png"));
        dialog.UserCancel();
    });
    EXPECT_TRUE(window->UserClick(app::id::kAqCalibration));
    EXPECT_TRUE(ran);
}

}  // namespace
