// The upgrade decision behind "下载订单参数": which versions count as the same, which image is
// downloaded first and how it is cut into packets, and every way the chain can be refused or
// fail, each ending with its box, workflow state 255 and a tool that can start over.

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ProductionFixture.h"

namespace {

using productiontest::Bytes;
using productiontest::ImageBytes;
using productiontest::ProductionFixture;
using upgradetest::PacketFrame;
using upgradetest::WithCrc;

const Bytes kEnter = WithCrc({0x00, 0x84});

struct DecisionCase {
    std::string name;
    std::string imageVersion;  // in the order text; the module runs V5006
    std::string bootVersion;   // in the order text; the module's boot loader is 2.1
    bool moduleNotRead;        // 1121 still empty
    std::size_t imageSize;     // of the ordered image in the store
    int stateAfterPress;
    bool iapFirst;  // the download that starts is ./IAP.bin, otherwise the ordered image
};

class UpgradeDecisionTest : public ProductionFixture,
                            public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(UpgradeDecisionTest, VersionsDecideWhatIsDownloadedAndImagesAreCutInto512BytePackets) {
    const DecisionCase& c = GetParam();
    const Bytes image = ImageBytes(c.imageSize, "RAZSIM-VERSION:V5101");
    const Bytes iap = ImageBytes(700, "RAZSIM-IAP");
    StoreImage(image);
    WriteImage("IAP.bin", iap);
    StartWithOrder(OrderText(c.imageVersion, c.bootVersion));
    if (c.moduleNotRead) window->SetText(app::id::kInternalVersion, "");

    PressDownloadOrder();
    EXPECT_EQ(State(), c.stateAfterPress);
    if (c.stateAfterPress == 0) {
        // Done once the module has answered the order's writes.
        EXPECT_TRUE(BoxTexts().empty());
        EXPECT_FALSE(window->linkState().upgradeActive);
        host.Advance(5000);
        EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"设置模块参数成功！", "下载参数完成！"}));
        return;
    }
    RunDownload();
    const Bytes& sent = c.iapFirst ? iap : image;
    const std::uint8_t packets = static_cast<std::uint8_t>((sent.size() + 511) / 512);
    std::vector<Bytes> expected{kEnter, WithCrc({0x00, 0x85, packets, 0x00})};
    for (std::size_t at = 0; at < sent.size(); at += 512) expected.push_back(PacketFrame(sent, at));
    EXPECT_EQ(DownloadFrames(), expected);
}

// The version texts of the order against V5006 and boot loader 2.1; image sizes around the
// packet size. 1,000 bytes give a second packet of 488 bytes and 24 bytes 0xFF, 1,024 bytes
// exactly two packets.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpgradeDecisionTest,
    ::testing::Values(
        DecisionCase{"LowerCaseVIsTheSameVersion", "v5006", "2.2", false, 1000, 0, false},
        DecisionCase{"ModuleNotReadYet", "V5006", "2.1", true, 1000, 2, false},
        DecisionCase{"NoOrderedVersion", "", "2.2", false, 1000, 0, false},
        DecisionCase{"NoOrderedBootVersion", "V5101", "", false, 1000, 2, false},
        DecisionCase{"SameBootVersion", "V5101", "2.1", false, 1024, 2, false},
        DecisionCase{"OtherBootVersionStartsWithIap", "V5101", "2.2", false, 1000, 4, true}),
    [](const ::testing::TestParamInfo<DecisionCase>& row) { return row.param.name; });

class PacketAndPathTest : public ProductionFixture {};

TEST_F(PacketAndPathTest, TheLastPacketOfA1000ByteImageEndsIn24BytesFF) {
    const Bytes image = ImageBytes(1000);
    StoreImage(image);
    StartWithOrder(OrderText("V5101", ""));
    PressDownloadOrder();
    RunDownload();
    const std::vector<Bytes> frames = DownloadFrames();
    ASSERT_EQ(frames.size(), 4U);
    const Bytes& last = frames[3];
    ASSERT_EQ(last.size(), 516U);
    EXPECT_TRUE(std::equal(image.begin() + 512, image.end(), last.begin() + 2));
    EXPECT_EQ(Bytes(last.begin() + 2 + 488, last.end() - 2), Bytes(24, 0xFF));
}

// A boot version that could name a file outside the current directory is refused before the
// ordered image is fetched or the boot loader is touched.
TEST_F(PacketAndPathTest, ABootVersionThatIsNotAPlainFileNameIsRefused) {
    StoreImage(ImageBytes(1000));
    WriteImage("IAP.bin", ImageBytes(700, "RAZSIM-IAP"));
    const std::string absolute = (directory.parent_path() / "x").string();
    for (const std::string& version :
         std::vector<std::string>{"../../x", "../x", absolute, "sub/x", ".."}) {
        SCOPED_TRACE(version);
        window.reset();
        settings.workflowState = 0;
        StartWithOrder(OrderText("V5101", version));
        PressDownloadOrder();
        EXPECT_NE(Status().find("自动升级已停止"), std::string::npos) << Status();
        host.Advance(3000);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                                  "订单Boot版本号不能用作文件名，退出升级过程：" + version});
        EXPECT_EQ(State(), 255);
        EXPECT_TRUE(DownloadFrames().empty());
    }
}

// Another station's write holding the store: an exclusive lock on the file until Release.
class StoreLock {
  public:
    explicit StoreLock(const std::string& path) {
        sqlite3_open(path.c_str(), &db_);
        locked_ = sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~StoreLock() { sqlite3_close(db_); }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    bool locked() const { return locked_; }
    void Release() { sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr); }

  private:
    sqlite3* db_ = nullptr;
    bool locked_ = false;
};

class ImageLookupTest : public ProductionFixture {};

// Before the boot loader is touched the store is asked whether it holds the ordered image. The
// store keeps that call waiting (another station's write): the window goes on meanwhile,
// shows that it waits, lets no other store call start, and the IAP download starts with the
// store's answer. (The call ran on the window's thread: the window froze until the store
// answered.)
TEST_F(ImageLookupTest, TheStoreIsAskedForTheOrderedImageOffTheWindowsThread) {
    StoreImage(ImageBytes(1000));
    const Bytes iap = ImageBytes(700, "RAZSIM-IAP");
    WriteImage("IAP.bin", iap);
    StartWithOrder(OrderText("V5101", "2.2"));
    host.SetBackgroundThreads(true);
    StoreLock lock(settings.factoryDb);
    ASSERT_TRUE(lock.locked());

    PressDownloadOrder();
    for (int step = 0; step < 20; ++step) {
        host.Advance(50);
        EXPECT_TRUE(host.BusyCursor());
        for (int button :
             {app::id::kUploadParameters, app::id::kDownloadOrder, app::id::kDownloadFinalTuning}) {
            EXPECT_FALSE(window->IsEnabled(button)) << button;
        }
    }
    EXPECT_EQ(Status(), "正在访问工厂数据库，请稍候……");
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(State(), 0);
    EXPECT_TRUE(DownloadFrames().empty());

    lock.Release();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (State() == 0 && std::chrono::steady_clock::now() < giveUp) {
        host.Advance(10);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(State(), 4);
    EXPECT_FALSE(host.BusyCursor());
    RunDownload();
    const std::vector<Bytes> frames = DownloadFrames();
    ASSERT_GE(frames.size(), 3U);
    EXPECT_EQ(frames[1], WithCrc({0x00, 0x85, 0x02, 0x00}));
    EXPECT_EQ(frames[2], PacketFrame(iap, 0));
    EXPECT_TRUE(BoxTexts().empty());
}

struct FailureCase {
    std::string name;
    std::string bootVersion;
    std::vector<std::string> files;  // image files present in the current directory
    bool imageInStore;
    int silentAfterPackets;          // of the ordered image's download; -1: the module answers
    std::vector<std::string> boxes;  // from pressing the button to the end of the chain
};

class ChainFailureTest : public ProductionFixture,
                         public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ChainFailureTest, EndsInState255WithItsBoxAndTheToolCanStartOver) {
    const FailureCase& c = GetParam();
    const std::map<std::string, Bytes> files{{"IAP.bin", ImageBytes(700, "RAZSIM-IAP")},
                                             {"2.2.bin", ImageBytes(900, "RAZSIM-BOOT:2.2")}};
    for (const std::string& name : c.files) WriteImage(name, files.at(name));
    if (c.imageInStore) StoreImage(ImageBytes(3000, "RAZSIM-VERSION:V5101"));
    module.download().silentAfterPackets = c.silentAfterPackets;
    StartWithOrder(OrderText("V5101", c.bootVersion));

    PressDownloadOrder();
    RunChain();
    EXPECT_EQ(BoxTexts(), c.boxes);
    EXPECT_EQ(State(), 255);
    EXPECT_FALSE(window->linkState().upgradeActive);
    EXPECT_FALSE(DownloadQueued());
    EXPECT_NE(Status().find("自动升级已停止"), std::string::npos) << Status();

    // Whatever was missing is there now, and a module left in its download has given it up:
    // a new press starts the chain over.
    host.Advance(3000);
    for (const auto& [name, bytes] : files) WriteImage(name, bytes);
    StoreImage(ImageBytes(3000, "RAZSIM-VERSION:V5101"));
    module.download().silentAfterPackets = -1;
    host.answers().ClearLog();
    PressDownloadOrder();
    EXPECT_EQ(State(), c.bootVersion.empty() ? 2 : 4);
    RunChain(120000);
    EXPECT_EQ(State(), 0);
    EXPECT_EQ(module.deviceVersion(), 0x5101);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChainFailureTest,
    ::testing::Values(
        FailureCase{
            "ImageMissingBeforeABootUpgrade",
            "2.2",
            {"IAP.bin", "2.2.bin"},
            false,
            -1,
            {std::string("升级文件不存在,退出升级过程,文件为:") + productiontest::kImageName}},
        FailureCase{"ImageMissingWithTheSameBoot",
                    "",
                    {},
                    false,
                    -1,
                    {std::string("获取下位机升级文件失败：") + productiontest::kImageName}},
        FailureCase{"IapProgramMissing",
                    "2.2",
                    {"2.2.bin"},
                    true,
                    -1,
                    {"文件无法打开", "打开文件失败: ./IAP.bin"}},
        FailureCase{"BootImageMissing",
                    "2.2",
                    {"IAP.bin"},
                    true,
                    -1,
                    {"文件无法打开", "打开文件失败: ./2.2.bin"}},
        FailureCase{
            "ModuleSilentDuringTheProgram", "", {}, true, 2, {"升级用户程序失败，请重新升级"}}),
    [](const ::testing::TestParamInfo<FailureCase>& row) { return row.param.name; });

}  // namespace
