#pragma once
// The factory edition's main window with a simulated module on the virtual host, a factory
// store (an SQLite file unless a test names another) and the chain's image files in a directory of
// the test's own, which is the current directory while the test runs.

#include <filesystem>
#include <memory>
#include <string>

#include "factory/service/OpenFactoryService.h"
#include "tests/upgrade/UpgradeFixture.h"

namespace productiontest {

using upgradetest::Bytes;
using upgradetest::ImageBytes;

constexpr const char* kImageName = "RAZ6100_V5101.bin";

// The simulated module's device number as the window shows it.
inline const std::string kDevice = "90202506181234";

// Voltage points 100, 9000, 200, 9100 mV and current points 4, 20, 5, 19 mA, a line each.
inline const std::string kFinalTuning =
    "0号AQ零点电压值€100|\r\n0号AQ满度电压值€9000|\r\n1号AQ零点电压值€200|\r\n"
    "1号AQ满度电压值€9100|\r\n0号AQ零点电流值€4.000|\r\n0号AQ满度电流值€20.000|\r\n"
    "1号AQ零点电流值€5.000|\r\n1号AQ满度电流值€19.000|\r\n";

class ProductionFixture : public upgradetest::UpgradeFixture {
  protected:
    void SetUp() override {
        UpgradeFixture::SetUp();
        previousDirectory = std::filesystem::current_path();
        std::filesystem::current_path(directory);
        settings.factoryDb = (directory / "factory.db").string();
        settingsPath = (directory / "VOD6100.spi").string();
    }
    void TearDown() override {
        std::filesystem::current_path(previousDirectory);
        UpgradeFixture::TearDown();
    }

    // The order text naming the image, its version and the boot version; empty values are
    // left out, as the order text would skip them.
    static std::string OrderText(const std::string& imageVersion, const std::string& bootVersion,
                                 const std::string& more = {}) {
        std::string text = std::string("~Bin文件名称€") + kImageName;
        if (!imageVersion.empty()) text += "|Bin版本号€" + imageVersion;
        if (!bootVersion.empty()) text += "|Boot版本号€" + bootVersion;
        return more.empty() ? text : text + "|" + more;
    }

    // The store the settings name.
    std::unique_ptr<factory::FactoryStore> Store() const {
        return factory::OpenFactoryStore(settings.factoryDb, directory.string()).store;
    }

    void StoreImage(const Bytes& image) {
        const auto put = Store()->PutUpgradeImage(kImageName, image);
        ASSERT_FALSE(put.Failed()) << put.error;
    }

    void StoreFinalTuning(const std::string& device, const std::string& text) {
        const auto set = Store()->SetFinalTuning(device, text);
        ASSERT_FALSE(set.Failed()) << set.error;
    }

    // What the whole chain to boot loader 2.2 and program V5101 needs: the IAP program and the
    // boot image beside the tool, the program and the final tuning in the factory store.
    // Returns the program.
    Bytes StoreChainFiles() {
        WriteImage("IAP.bin", ImageBytes(700, "RAZSIM-IAP"));
        WriteImage("2.2.bin", ImageBytes(900, "RAZSIM-BOOT:2.2"));
        const Bytes program = ImageBytes(3000, "RAZSIM-VERSION:V5101");
        StoreImage(program);
        StoreFinalTuning(kDevice, kFinalTuning);
        return program;
    }

    // The module's program and boot loader before the chain: V5006 and 2.1.
    void StartWithOrder(const std::string& orderText) {
        order.orderText = orderText;
        StartAndSettle();
        host.answers().ClearLog();
    }

    void PressDownloadOrder() { ASSERT_TRUE(window->UserClick(app::id::kDownloadOrder)); }

    // Runs until no download is under way and no workflow step is waiting, at most `limitMs`.
    void RunChain(std::int64_t limitMs = 60000) {
        for (std::int64_t t = 0; t < limitMs; t += 10) {
            host.Advance(10);
            const int state = settings.workflowState;
            if (!window->linkState().upgradeActive &&
                !host.IsTimerRunning(*window, app::timer::kWorkflowStep) &&
                (state == 0 || state == 255)) {
                return;
            }
        }
    }

    int State() const { return settings.workflowState; }

    std::filesystem::path previousDirectory;
};

}  // namespace productiontest
