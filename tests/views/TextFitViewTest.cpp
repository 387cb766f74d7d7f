// Every text a person must read fits its control, measured with the font the Qt host draws in:
// the main window with a simulated module attached and its parameters read, and every dialog
// it opens. Escape in a dialog closes that dialog only.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "app/MainWindowIds.h"
#include "qtview/DialogView.h"
#include "qtview/QtHost.h"
#include "sim/LinkedPort.h"
#include "sim/Meter.h"
#include "sim/Module.h"
#include "tests/support/QtEventLoop.h"
#include "tests/views/TextFit.h"

namespace {

using namespace std::chrono_literals;
namespace id = app::id;

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

class TextFitView : public ::testing::Test {
  protected:
    // The factory edition, which enables every control, with the module found and read.
    void OpenWithModule() {
        meter->ServeOn(host);
        settings.userEdition = false;
        host.SetInteractive(false);  // every box takes its default button
        app::MainWindowServices services;
        services.port = &port;
        services.listPorts = [] { return std::vector<int>{9}; };
        services.settingsPath = "/nonexistent/VOD6100.spi";
        services.simulatedMeter = meter->AddressText();
        window = std::make_unique<app::ZERO6100VOZUza>(host, settings, order, services);
        view = host.Show(*window);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(
            testsupport::SpinUntil([&] { return window->linkState().currentModule.has_value(); }));
        ASSERT_TRUE(window->UserClick(id::kReadParameters));
        ASSERT_TRUE(testsupport::SpinUntil([&] { return !window->Text(1121).empty(); }));
        testsupport::SpinFor(1s);  // the clock, the battery and the I/O poll
    }

    void TearDown() override {
        window.reset();
        testsupport::DeleteClosedWindows();
    }

    // What dialog `button` opens, once its first answers are in: the clipped texts.
    std::vector<std::string> ClippedInDialog(int button) {
        std::vector<std::string> clipped;
        host.PushModal([&](kit::Dialog& d) {
            testsupport::SpinFor(500ms);
            const qtview::DialogView* dialog = host.ViewOf(d);
            if (dialog != nullptr) clipped = viewtest::ClippedTexts(*dialog);
            // The ZigBee dialog's advanced part too.
            if (button == id::kZigbeeConfig && d.UserClick(6) && dialog != nullptr) {
                for (const std::string& line : viewtest::ClippedTexts(*dialog)) {
                    clipped.push_back("advanced: " + line);
                }
            }
            d.UserCancel();
        });
        EXPECT_TRUE(window->UserClick(button)) << button;
        return clipped;
    }

    qtview::QtHost host;
    sim::Module module{sim::Model::RAZ6100, 1};
    sim::LinkedPort port{host, module, 9};
    std::unique_ptr<sim::Meter> meter = sim::Meter::OnFreeLoopback(module);
    app::AppSettings settings;
    app::OrderContext order;
    std::unique_ptr<app::ZERO6100VOZUza> window;
    qtview::DialogView* view = nullptr;
};

TEST_F(TextFitView, NothingInTheMainWindowIsCutOffWithAModuleAttached) {
    OpenWithModule();
    EXPECT_EQ(Lines(viewtest::ClippedTexts(*view)), "");
}

TEST_F(TextFitView, NothingInAnyDialogIsCutOff) {
    OpenWithModule();
    const struct {
        int button;
        const char* dialog;
    } dialogs[] = {
        {id::kDatePicker, "生产日期"},
        {id::kSlaveConfig, "从设备配置"},
        {id::kRamTest, "RAM测试"},
        {id::kZigbeeConfig, "Zigbee配置"},
        {id::kAqCalibration, "AQ自动校准"},
        {1363, "控制参数"},
        {1360, "冗余参数"},
        {1361, "SM区参数"},
        {id::kRestoreSelected, "恢复选中参数"},
    };
    for (const auto& d : dialogs) {
        EXPECT_EQ(Lines(ClippedInDialog(d.button)), "") << d.dialog;
    }
}

TEST_F(TextFitView, EscapeInADialogClosesThatDialogOnly) {
    OpenWithModule();
    bool closed = false;
    host.PushModal([&](kit::Dialog& d) {
        qtview::DialogView* dialog = host.ViewOf(d);
        ASSERT_NE(dialog, nullptr);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(dialog, &escape);
        closed = !d.HasWindow();
        if (!closed) d.UserCancel();
    });
    ASSERT_TRUE(window->UserClick(id::kRamTest));
    EXPECT_TRUE(closed);
    testsupport::SpinFor(200ms);
    EXPECT_TRUE(window->HasWindow());
    EXPECT_TRUE(view->isVisible());
}

}  // namespace
