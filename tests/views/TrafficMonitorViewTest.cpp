// The traffic monitor as a person sees it: a program download through the boot loader and a
// parameter read, recorded from the main window on the Qt host against the simulated module,
// then shown, filtered, paused, cleared and saved. Leaves a picture of it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeySequence>
#include <QShortcut>
#include <QTableWidget>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/MainWindow.h"
#include "app/MainWindowIds.h"
#include "link/TrafficRecord.h"
#include "qtview/DialogView.h"
#include "qtview/QtHost.h"
#include "qtview/TrafficMonitor.h"
#include "sim/LinkedPort.h"
#include "sim/Module.h"
#include "tests/support/QtEventLoop.h"
#include "tests/support/TempPath.h"

namespace {

namespace id = app::id;
using devlink::TrafficDirection;

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

bool AnyContains(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    });
}

class TrafficMonitorView : public ::testing::Test {
  protected:
    void SetUp() override {
        host.SetInteractive(false);
        settings.userEdition = false;  // the upgrade button is a factory control
        app::MainWindowServices services;
        services.port = &port;
        services.listPorts = [] { return std::vector<int>{9}; };
        services.settingsPath = "/nonexistent/VOD6100.spi";
        services.traffic = &record;
        window = std::make_unique<app::ZERO6100VOZUza>(host, settings, order, services);
        view = host.Show(*window);
        ASSERT_NE(view, nullptr);
        monitor = qtview::AttachTrafficMonitor(*view, record);
    }

    void TearDown() override {
        window.reset();
        testsupport::DeleteClosedWindows();
        std::filesystem::remove(imagePath);
    }

    // A program image of three packets that names its version, downloaded through the boot
    // loader; then the module runs it, is found, and its parameters are read.
    void DownloadThenReadParameters() {
        std::vector<char> image(1100, 0x5A);
        const std::string marker = "RAZSIM-VERSION:V5321";
        std::copy(marker.begin(), marker.end(), image.begin() + 40);
        std::ofstream(imagePath, std::ios::binary)
            .write(image.data(), static_cast<std::streamsize>(image.size()));
        ASSERT_TRUE(
            testsupport::SpinUntil([&] { return !window->Text(id::kBootVersion).empty(); }));
        window->SetText(id::kProgramPath, imagePath.string());
        ASSERT_TRUE(window->UserClick(id::kUpgrade));
        ASSERT_TRUE(testsupport::SpinUntil(
            [&] { return !window->linkState().upgradeActive && window->linkState().currentModule; },
            std::chrono::milliseconds{15000}));
        ASSERT_TRUE(window->UserClick(id::kReadParameters));
        ASSERT_TRUE(testsupport::SpinUntil(
            [&] { return window->Text(id::kStatusLine) == "读模块参数成功！"; }));
    }

    std::vector<std::string> ShownLines() {
        const auto path = testsupport::TempPath("monitor.txt");
        EXPECT_TRUE(monitor->SaveTo(path.string()));
        std::vector<std::string> lines = ReadLines(path);
        std::filesystem::remove(path);
        return lines;
    }

    qtview::QtHost host;
    sim::Module module{sim::Model::RAZ6100, 1};
    sim::LinkedPort port{host, module, 9};
    // Times count from the test's start, as the tool's count from its own.
    devlink::TrafficRecord record{10000, [start = devlink::SteadyMicroseconds()] {
                                      return devlink::SteadyMicroseconds() - start;
                                  }};
    app::AppSettings settings;
    app::OrderContext order;
    std::unique_ptr<app::ZERO6100VOZUza> window;
    qtview::DialogView* view = nullptr;
    qtview::TrafficMonitor* monitor = nullptr;
    const std::filesystem::path imagePath = testsupport::TempPath("monitor_program.BIN");
};

class TrafficMonitorDownload : public TrafficMonitorView {
  protected:
    void SetUp() override {
        module.SetBootLoader(true);
        TrafficMonitorView::SetUp();
    }
};

TEST_F(TrafficMonitorDownload, ShowsADownloadAndAParameterReadLiveAndSavesWhatItShows) {
    // The key of the main window opens the monitor.
    const auto shortcuts = view->findChildren<QShortcut*>();
    ASSERT_EQ(shortcuts.size(), 1);
    EXPECT_EQ(shortcuts[0]->key(), QKeySequence(qtview::kTrafficMonitorKey));
    emit shortcuts[0]->activated();
    ASSERT_TRUE(monitor->isVisible());

    DownloadThenReadParameters();
    monitor->Flush();
    const std::vector<std::string> lines = ShownLines();
    EXPECT_EQ(static_cast<std::size_t>(monitor->RowCount()), lines.size());
    EXPECT_EQ(lines.size(), record.Snapshot().size());
    EXPECT_TRUE(AnyContains(lines,
                            "COM9 9600   <-  tag 10001  crc -    01 11 FF 21 00  | 0x11 "
                            "Boot扫描应答, 版本 2.1"));
    // After the speed change the gap still runs from the previous item on COM9.
    const auto packet = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("COM9 115200  ->  tag 10018") != std::string::npos;
    });
    ASSERT_NE(packet, lines.end());
    EXPECT_EQ(packet->find("first"), std::string::npos) << *packet;
    EXPECT_TRUE(AnyContains(lines, "COM9 115200  ->  tag 10018  crc ok   00 86 5A 5A"));
    EXPECT_TRUE(AnyContains(lines, "| 0x86 程序数据包, 地址 0"));
    EXPECT_TRUE(
        AnyContains(lines, "->  tag 10003  crc ok   01 7F 41 C0  | 0x7F 读模块参数, 地址 1"));

    std::filesystem::create_directories(RAZ_SCREENSHOT_DIR);
    const QString shot = QString(RAZ_SCREENSHOT_DIR) + "/traffic-monitor.png";
    ASSERT_TRUE(monitor->grab().save(shot));

    // Only the program packets the tool sent.
    monitor->SetFunctionFilter(0x86);
    monitor->SetDirectionFilter(TrafficDirection::Sent);
    const std::vector<std::string> packets = ShownLines();
    ASSERT_EQ(packets.size(), 3u);
    for (const std::string& line : packets)
        EXPECT_NE(line.find("0x86 程序数据包"), std::string::npos);

    // Paused, the table stands still while the record goes on; resumed, it catches up.
    monitor->SetFunctionFilter(std::nullopt);
    monitor->SetDirectionFilter(std::nullopt);
    monitor->SetPaused(true);
    const int pausedRows = monitor->RowCount();
    testsupport::SpinFor(std::chrono::milliseconds{700});  // I/O polls go on
    EXPECT_EQ(monitor->RowCount(), pausedRows);
    EXPECT_GT(record.Snapshot().size(), static_cast<std::size_t>(pausedRows));
    monitor->SetPaused(false);
    EXPECT_EQ(static_cast<std::size_t>(monitor->RowCount()), record.Snapshot().size());

    // Clearing empties the record and the table; new traffic shows again.
    monitor->findChild<QTableWidget*>()->clearSelection();
    record.Clear();
    monitor->SetPaused(false);
    EXPECT_EQ(monitor->RowCount(), 0);
    ASSERT_TRUE(testsupport::SpinUntil([&] {
        monitor->Flush();
        return monitor->RowCount() > 0;
    }));
}

TEST_F(TrafficMonitorView, TheTableKeepsNoMoreThanTheRecord) {
    record.SetCapacity(5);
    monitor->show();
    ASSERT_TRUE(testsupport::SpinUntil([&] { return record.Snapshot().size() == 5; }));
    testsupport::SpinFor(std::chrono::milliseconds{700});
    monitor->Flush();
    EXPECT_EQ(monitor->RowCount(), 5);

    // A full table sheds its oldest rows in one removal per batch, not one per item (each
    // removal at the front moves every row after it).
    auto* table = monitor->findChild<QTableWidget*>();
    ASSERT_NE(table, nullptr);
    int removals = 0;
    QObject::connect(table->model(), &QAbstractItemModel::rowsAboutToBeRemoved,
                     [&] { ++removals; });
    for (int i = 0; i < 50; ++i) {
        record.Add({"COM9",
                    "9600",
                    TrafficDirection::Event,
                    {},
                    devlink::CrcVerdict::NotChecked,
                    0,
                    "item " + std::to_string(i)});
    }
    monitor->Flush();
    EXPECT_EQ(removals, 1);
    ASSERT_EQ(monitor->RowCount(), 5);
    EXPECT_EQ(table->item(0, 6)->text().toStdString(), "item 45");
    EXPECT_EQ(table->item(4, 6)->text().toStdString(), "item 49");
}

}  // namespace
