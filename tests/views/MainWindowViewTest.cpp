// The main window as a person sees it: rendered by the Qt host, with a simulated module.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/MainWindow.h"
#include "app/MainWindowIds.h"
#include "pages/property/PropertyDialogs.h"
#include "qtview/DialogView.h"
#include "qtview/QtHost.h"
#include "qtview/Screenshot.h"
#include "sim/LinkedPort.h"
#include "sim/Module.h"
#include "sim/ParameterGroups.h"
#include "tests/support/QtEventLoop.h"
#include "widgets/DynamicLed.h"
#include "widgets/PropertyGrid.h"

namespace {

// Puts the program's main window on a Qt host, wires a simulated module to its port, and checks
// the result as Qt lays it out and paints it: text widths, pixel colours, saved pictures and
// dialog heights. Open hands the window its services and sets the view that the tests measure.
// Traffic with the module needs the event loop, so tests that depend on it spin until the window
// has found its module before they click. A dialog is driven by a function queued with PushModal
// ahead of the click that opens it, and that function has run by the time the click returns.
class MainWindowView : public ::testing::Test {
  protected:
    void Open(bool userEdition) {
        settings.userEdition = userEdition;
        host.SetInteractive(false);
        app::MainWindowServices services;
        services.port = &port;
        // Offers one port, number 9, which is the number the simulated port below is built with.
        services.listPorts = [] { return std::vector<int>{9}; };
        services.settingsPath = "/nonexistent/VOD6100.spi";
        window = std::make_unique<app::ZERO6100VOZUza>(host, settings, order, services);
        view = host.Show(*window);
        // ASSERT macros return from the function they stand in, which is why Open returns void and
        // hands its result over in view.
        ASSERT_NE(view, nullptr);
    }

    void TearDown() override {
        window.reset();
        testsupport::DeleteClosedWindows();
    }

    qtview::QtHost host;
    sim::Module module{sim::Model::RAZ6100, 1};
    // Built from host and module, so both must stay declared above it: members are constructed in
    // this order and destroyed in reverse.
    sim::LinkedPort port{host, module, 9};
    app::AppSettings settings;
    app::OrderContext order;
    std::unique_ptr<app::ZERO6100VOZUza> window;
    // Not owned here. Treat it as stale after window.reset() until Open has set it again.
    qtview::DialogView* view = nullptr;
};

TEST_F(MainWindowView, EveryCaptionFitsItsControl) {
    Open(true);
    // One font, the view's own, stands for all controls, so a control given another font would be
    // measured wrongly.
    const QFontMetrics metrics(view->font());
    for (const kit::Control& c : window->Controls()) {
        if (!c.visible || c.text.empty()) continue;
        const QWidget* widget = view->Widget(c.id);
        if (widget == nullptr) continue;  // labels nobody refers to are checked below
        const int needed = metrics.horizontalAdvance(QString::fromStdString(c.text));
        if (c.kind == kit::ControlKind::Button) {
            // A button must leave 4 pixels beyond its text: at a width of 60, a 56 pixel caption
            // passes and a 57 pixel one fails. Labels, below, may fill their width exactly.
            EXPECT_LE(needed + 4, widget->width()) << c.id << " " << c.text;
        }
    }
    for (const QLabel* label : view->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty()) continue;
        EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width())
            << label->text().toStdString();
    }
}

TEST_F(MainWindowView, LedsPaintTheColourOfTheirState) {
    Open(true);
    auto* led = window->CustomAs<widgets::CDynamicLED>(1094);
    ASSERT_NE(led, nullptr);
    QWidget* widget = view->Widget(1094);
    ASSERT_NE(widget, nullptr);
    // grab() renders the widget anew at each call, so a state set just before shows without a turn
    // of the event loop.
    const auto centreColour = [&] {
        const QImage image = widget->grab().toImage();
        return image.pixelColor(image.width() / 2, image.height() / 2);
    };
    // Read before any SetState here, so this pins the starting colour as well as its contrast with
    // state 1.
    EXPECT_EQ(centreColour(), QColor(0, 125, 0));
    led->SetState(1);
    EXPECT_EQ(centreColour(), QColor(0, 250, 0));
}

// With the module found and its parameters read, as a person sees the window at work.
TEST_F(MainWindowView, ScreenshotsOfBothEditionsAtOneAndOneAndAHalfTimesTheSize) {
    std::filesystem::create_directories(RAZ_SCREENSHOT_DIR);
    const struct {
        bool userEdition;
        double scale;
        const char* file;
    } shots[] = {{true, 1.0, "/main-window.png"},
                 {true, 1.5, "/main-window-150.png"},
                 {false, 1.0, "/main-window-factory.png"}};
    for (const auto& shot : shots) {
        SCOPED_TRACE(shot.file);
        Open(shot.userEdition);
        ASSERT_TRUE(
            testsupport::SpinUntil([&] { return window->linkState().currentModule.has_value(); }));
        ASSERT_TRUE(window->UserClick(app::id::kReadParameters));
        // Text in control 1121 is taken as the sign that the answer to the read has arrived.
        ASSERT_TRUE(testsupport::SpinUntil([&] { return !window->Text(1121).empty(); }));
        testsupport::SpinFor(std::chrono::milliseconds{700});  // the I/O poll and the battery
        const std::string path = std::string(RAZ_SCREENSHOT_DIR) + shot.file;
        ASSERT_TRUE(qtview::GrabPng(*window, path, shot.scale));
        // Reading the file back also proves it was written: an image that fails to load has size 0
        // x 0 and cannot match.
        const QImage image(QString::fromStdString(path));
        EXPECT_EQ(image.size(), view->size() * shot.scale);
        // Must happen before the next Open: its assignment constructs the new window before
        // destroying the old one, so two windows would share the port for a while.
        window.reset();
    }
}

TEST_F(MainWindowView, ScreenshotsOfTheThreePropertyPagesWithTheModulesValues) {
    std::filesystem::create_directories(RAZ_SCREENSHOT_DIR);
    std::vector<std::uint8_t> retention(512, 0);
    retention[0] = 42;  // SMD256
    // Stored before the window opens, so the page's read finds these bytes in the module.
    module.maintenance().groups.Stored(sim::ParameterGroup::Retention) = retention;
    Open(true);
    ASSERT_TRUE(
        testsupport::SpinUntil([&] { return window->linkState().currentModule.has_value(); }));
    const struct {
        int button;
        const char* file;
    } pages[] = {
        {1363, "/control-page.png"}, {1360, "/redundancy-page.png"}, {1361, "/sm-page.png"}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.file);
        bool shot = false;
        // Counted before the click, since the page may send its read before the queued function
        // starts.
        const std::size_t before = module.ReceivedCount();
        host.PushModal([&](kit::Dialog& d) {
            // The cast to a reference throws if the button opened some other dialog.
            auto& dialog = dynamic_cast<pages::Dialog::CPropertyHostDlg&>(d);
            // The page's read has been answered once the module took a frame more.
            EXPECT_TRUE(testsupport::SpinUntil([&] { return module.ReceivedCount() > before; }));
            testsupport::SpinFor(std::chrono::milliseconds{200});  // the answer reaches the grid
            ASSERT_NE(dialog.Grid(), nullptr);
            const std::string path = std::string(RAZ_SCREENSHOT_DIR) + page.file;
            shot = qtview::GrabPng(d, path);
            d.UserCancel();
        });
        ASSERT_TRUE(window->UserClick(page.button));
        EXPECT_TRUE(shot);
    }
}

// The control page after a value was changed (bold against the module's values) and after a
// value too wide for its field was refused (the line under the grid names item and range);
// Enter and Escape with the edit unsaved ask before anything is thrown away.
TEST_F(MainWindowView, TheControlPageMarksChangesAndNamesARefusedValue) {
    std::filesystem::create_directories(RAZ_SCREENSHOT_DIR);
    std::vector<std::uint8_t> control(242, 0);
    control[30] = 10;  // start delay 10 s
    module.maintenance().groups.Stored(sim::ParameterGroup::Control) = control;
    Open(true);
    ASSERT_TRUE(
        testsupport::SpinUntil([&] { return window->linkState().currentModule.has_value(); }));
    bool ran = false;
    host.PushModal([&](kit::Dialog& d) {
        auto& dialog = dynamic_cast<pages::Dialog::CPropertyHostDlg&>(d);
        qtview::DialogView* page = host.ViewOf(d);
        ASSERT_NE(page, nullptr);
        // Wait for the reported success, so that the edit below is made against the module's
        // values and not an empty page.
        ASSERT_TRUE(testsupport::SpinUntil([&] { return d.Text(1365) == "上载成功"; }));
        auto& grid = *dialog.Grid();
        const int delay = grid.FindItemByName("PLC程序启动延迟时间,单位为s");
        ASSERT_TRUE(grid.UserSetItem(delay, "30"));
        // 30 differs from the 10 stored in the module, so the item counts as changed.
        EXPECT_TRUE(grid.FindItem(delay)->Changed());
        EXPECT_EQ(d.Text(1364), "PLC程序启动延迟时间,单位为s：取值范围 0～65535");
        EXPECT_TRUE(
            qtview::GrabPng(d, std::string(RAZ_SCREENSHOT_DIR) + "/control-page-changed.png"));

        // 70000 exceeds 65535 and is refused. The field falls back to the last accepted 30, not to
        // the module's 10.
        EXPECT_FALSE(grid.UserSetItem(delay, "70000"));
        EXPECT_EQ(grid.ValueText(delay), "30");
        EXPECT_EQ(d.Text(1364),
                  "PLC程序启动延迟时间,单位为s：“70000”不是0～65535 之间的整数，保留 30");
        EXPECT_TRUE(
            qtview::GrabPng(d, std::string(RAZ_SCREENSHOT_DIR) + "/control-page-refused.png"));

        for (const auto key : {Qt::Key_Return, Qt::Key_Escape}) {
            SCOPED_TRACE(key);
            // Emptied in each pass, so the count of one box below belongs to this key alone.
            host.answers().ClearLog();
            // The answer must be queued before the key is sent, because sendEvent returns only
            // after the key has been handled.
            host.answers().PushBox(kit::kIdNo);
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(page, &press);
            ASSERT_EQ(host.answers().Boxes().size(), 1U);
            EXPECT_EQ(host.answers().Boxes().front().text, "参数已修改，是否放弃修改？");
            EXPECT_TRUE(d.HasWindow());
            EXPECT_EQ(grid.ValueText(delay), "30");
        }
        ran = true;
        // The edit is still unsaved, so cancelling asks the same question; Yes lets the dialog
        // close.
        host.answers().PushBox(kit::kIdYes);
        d.UserCancel();
    });
    ASSERT_TRUE(window->UserClick(1363));
    EXPECT_TRUE(ran);
}

TEST_F(MainWindowView, TheZigbeeDialogCollapsesTo441AndExpandsTo515Pixels) {
    Open(true);
    ASSERT_TRUE(
        testsupport::SpinUntil([&] { return window->linkState().currentModule.has_value(); }));
    std::vector<int> heights;
    host.PushModal([&](kit::Dialog& d) {
        const qtview::DialogView* zigbee = host.ViewOf(d);
        ASSERT_NE(zigbee, nullptr);
        heights.push_back(zigbee->height());
        d.UserClick(6);  // "↓高级↓"
        heights.push_back(zigbee->height());
        d.UserClick(6);
        heights.push_back(zigbee->height());
        d.UserCancel();
    });
    ASSERT_TRUE(window->UserClick(app::id::kZigbeeConfig));
    // The third height shows that a second click undoes the first. A dialog that never opened
    // leaves the list empty and fails here too.
    EXPECT_EQ(heights, (std::vector<int>{441, 515, 441}));
}

}  // namespace
