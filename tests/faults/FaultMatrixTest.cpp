// Every multi-step operation, with the simulated module failing at each of its steps in turn:
// it falls silent, answers with a corrupt CRC, answers in two pieces far apart, or its port
// disappears. Whatever happens, the tool must end consistent: the failure said where the
// operation has a message for it, no success reported, nothing pending, no request of the
// operation left in the queue, no stray timer, and the port usable once the module is back.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "app/MainWindowIds.h"
#include "kit/VirtualHost.h"
#include "sim/LinkedPort.h"
#include "sim/Module.h"
#include "tests/faults/ModuleFault.h"
#include "tests/support/TempPath.h"

namespace {

using faulttest::ApplyModuleFault;
using faulttest::Fault;
using faulttest::Name;

namespace id = app::id;
using Bytes = std::vector<std::uint8_t>;

// Long enough for three reply time-outs, the drop and the search that follows.
constexpr std::int64_t kRunMs = 20000;
constexpr int kSlaveStatus = 1130;
constexpr int kZigbeeDownload = 3;
constexpr int kZigbeeUpload = 4;

// The factory edition's main window and a simulated RAZ6100 at address 1 whose analogue outputs
// keep calibration points for both modes.
struct World {
    kit::VirtualHost host;
    sim::Module module{sim::Model::RAZ6100, 1};
    sim::LinkedPort port{host, module, 9};
    app::AppSettings settings;
    app::OrderContext order;
    std::unique_ptr<app::ZERO6100VOZUza> window;
    std::string slaveStatus;  // the slave dialog's status line as it closed

    World() {
        settings.userEdition = false;
        sim::ParameterBlock& block = module.parameters();
        block.SetAqFlags(0x01);
        block.SetAq0Zero(1000);
        block.SetAq0Full(5000);
        block.SetAq1Zero(1250);
        block.SetAq1Full(4750);
        module.otherModeAqPoints() = {{{100, 9000}, {200, 9100}}};
        app::MainWindowServices services;
        services.port = &port;
        services.listPorts = [] { return std::vector<int>{9}; };
        services.settingsPath = "/nonexistent/VOD6100.spi";
        window = std::make_unique<app::ZERO6100VOZUza>(host, settings, order, services);
        window->Create();
        host.Advance(2500);
        host.answers().ClearLog();
    }

    bool HasBox(const std::string& text) const {
        for (const auto& box : host.Boxes()) {
            if (box.text == text) return true;
        }
        return false;
    }
};

void FillZigbeeSettings(kit::Dialog& d) {
    for (int i = 0; i < 8; ++i) {
        d.UserEdit(1282 + i, std::to_string(i + 1));
        d.UserEdit(1290 + i, std::to_string(0xA1 + i));
    }
    d.UserClick(1314 + 2);
    d.UserSelect(1280, 3);
    d.UserEdit(1281, "4660");
    if (d.Check(1324) == 0) d.UserClick(1324);
    if (d.Check(1298) == 0) d.UserClick(1298);
    d.UserEdit(1318, "200");
    if (d.Text(6) == "↓高级↓") d.UserClick(6);
    d.UserEdit(1319, "400");
    d.UserEdit(1320, "400");
    d.UserEdit(1321, "3");
    d.UserEdit(1322, "3000");
}

struct Operation {
    const char* name;
    std::set<std::uint8_t> functions;     // the function bytes of its requests
    std::function<void(World&)> prepare;  // before the operation; its frames do not count
    std::function<void(World&)> start;    // starts it; the matrix then runs kRunMs
    std::vector<std::string> successes;   // boxes or slave status texts meaning success
    std::string failureBox;               // the box its failure shows; empty: none
    // After a failed download the module is left in its boot loader without a program: the
    // port is usable when a new download succeeds. Empty: a parameter read succeeds.
    std::function<void(World&)> usable;
};

std::string ImagePath() {
    return testsupport::TempPath("matrix.BIN").string();
}

const std::vector<Operation>& Operations() {
    static const std::vector<Operation> operations = {
        {"WriteAll",
         {0x02, 0x7E, 0x7F},
         [](World& w) {
             w.window->engine().hooks().startReadBack();
             w.host.Advance(3000);
             w.host.answers().ClearLog();
         },
         [](World& w) { w.window->UserClick(id::kWriteAll); },
         {"全部写入成功"},
         "全部写入失败",
         nullptr},
        {"ReadBack",
         {0x7E, 0x7F},
         nullptr,
         [](World& w) { w.window->engine().hooks().startReadBack(); },
         {},
         "回读参数失败",
         nullptr},
        {"ProgramDownload",
         {0x84, 0x85, 0x86},
         [](World& w) {
             Bytes image(1500);
             for (std::size_t i = 0; i < image.size(); ++i) {
                 image[i] = static_cast<std::uint8_t>(i * 7 + 3);
             }
             std::ofstream(ImagePath(), std::ios::binary)
                 .write(reinterpret_cast<const char*>(image.data()),
                        static_cast<std::streamsize>(image.size()));
             w.window->SetText(id::kProgramPath, ImagePath());
         },
         [](World& w) { w.window->UserClick(id::kUpgrade); },
         {"升级完毕"},
         "升级用户程序失败，请重新升级",
         [](World& w) {
             w.host.answers().ClearLog();
             w.window->SetText(id::kProgramPath, ImagePath());
             ASSERT_TRUE(w.window->UserClick(id::kUpgrade));
             w.host.Advance(kRunMs);
             EXPECT_TRUE(w.HasBox("升级完毕"));
         }},
        {"SlaveReadAll",
         {0x7D},
         nullptr,
         [](World& w) {
             w.host.PushModal([&w](kit::Dialog& d) {
                 w.host.Advance(kRunMs);
                 w.slaveStatus = d.Text(kSlaveStatus);
             });
             w.window->UserClick(id::kSlaveConfig);
         },
         {"读取15从设备配置成功！"},
         "",
         nullptr},
        {"ZigbeeUpload",
         {0x98},
         nullptr,
         [](World& w) {
             w.host.PushModal([&w](kit::Dialog& d) {
                 d.UserClick(kZigbeeUpload);
                 w.host.Advance(kRunMs);
             });
             w.window->UserClick(id::kZigbeeConfig);
         },
         {"上载成功！"},
         "",
         nullptr},
        {"ZigbeeDownload",
         {0x99},
         nullptr,
         [](World& w) {
             w.host.PushModal([&w](kit::Dialog& d) {
                 FillZigbeeSettings(d);
                 d.UserClick(kZigbeeDownload);
                 w.host.Advance(kRunMs);
             });
             w.window->UserClick(id::kZigbeeConfig);
         },
         {"下载成功！"},
         "",
         nullptr},
    };
    return operations;
}

// Runs `op` with `fault` from its step `step` on (-1: no fault) and returns how many requests
// of the operation the module was sent.
int RunOperation(World& w, const Operation& op, Fault fault, int step) {
    if (op.prepare) op.prepare(w);
    int seen = 0;
    w.port.SetWriteObserver([&](std::span<const std::uint8_t> frame) {
        if (frame.size() < 2 || op.functions.count(frame[1]) == 0) return;
        if (seen++ != step) return;
        ApplyModuleFault(w.module, w.port, fault);
    });
    op.start(w);
    w.host.Advance(kRunMs);
    w.port.SetWriteObserver(nullptr);
    return seen;
}

void ExpectConsistent(World& w, const Operation& op, Fault fault) {
    for (const std::string& success : op.successes) {
        EXPECT_FALSE(w.HasBox(success)) << success;
        EXPECT_NE(w.slaveStatus, success);
    }
    if (!op.failureBox.empty()) {
        EXPECT_TRUE(w.HasBox(op.failureBox)) << "no \"" << op.failureBox << "\"";
    }
    const app::LinkState& link = w.window->linkState();
    EXPECT_EQ(link.pendingOperation, 0);
    EXPECT_FALSE(link.upgradeActive);
    EXPECT_EQ(w.settings.workflowState, 0);
    EXPECT_FALSE(w.host.IsTimerRunning(*w.window, app::timer::kWorkflowStep));
    EXPECT_FALSE(w.host.IsTimerRunning(*w.window, app::timer::kReopen));
    EXPECT_EQ(w.host.IsTimerRunning(*w.window, app::timer::kPortRetry), fault == Fault::Gone);

    // The module is back: a fresh one on the same line, in its boot loader after a download.
    w.module = sim::Module(sim::Model::RAZ6100, 1);
    w.module.SetBootLoader(op.usable != nullptr);
    w.port.Replug();
    w.host.Advance(10000);
    for (const devlink::CRealData& queued : link.queue.Entries()) {
        EXPECT_FALSE(queued.data.size() > 1 && op.functions.count(queued.data[1]) != 0)
            << "a request of the operation still queued: tag " << queued.tag;
    }
    EXPECT_FALSE(w.host.IsTimerRunning(*w.window, app::timer::kPortRetry));
    if (op.usable) {
        op.usable(w);
        return;
    }
    ASSERT_TRUE(link.currentModule.has_value());
    w.window->SetText(id::kSoftAddress, "");
    ASSERT_TRUE(w.window->UserClick(id::kReadParameters));
    w.host.Advance(1000);
    EXPECT_EQ(w.window->Text(id::kSoftAddress), "1");
}

class FaultMatrixTest : public ::testing::TestWithParam<std::tuple<std::size_t, Fault>> {};

TEST_P(FaultMatrixTest, EveryStepFailingLeavesTheToolConsistent) {
    const Operation& op = Operations()[std::get<0>(GetParam())];
    const Fault fault = std::get<1>(GetParam());
    int steps = 0;
    {
        World clean;
        steps = RunOperation(clean, op, fault, -1);
        ASSERT_GT(steps, 0) << "the operation sent nothing";
        for (const std::string& success : op.successes) {
            if (success.find("从设备") == std::string::npos) {
                EXPECT_TRUE(clean.HasBox(success)) << "without a fault: " << success;
            }
        }
    }
    for (int step = 0; step < steps; ++step) {
        SCOPED_TRACE("step " + std::to_string(step) + " of " + std::to_string(steps));
        World w;
        RunOperation(w, op, fault, step);
        ExpectConsistent(w, op, fault);
        if (HasFatalFailure()) return;
    }
    std::filesystem::remove(ImagePath());
}

INSTANTIATE_TEST_SUITE_P(Operations, FaultMatrixTest,
                         ::testing::Combine(::testing::Range<std::size_t>(0, 6),
                                            ::testing::Values(Fault::Silent, Fault::Corrupt,
                                                              Fault::Pieces, Fault::Gone)),
                         [](const ::testing::TestParamInfo<std::tuple<std::size_t, Fault>>& param) {
                             return std::string(Operations()[std::get<0>(param.param)].name) + "_" +
                                    Name(std::get<1>(param.param));
                         });

}  // namespace
