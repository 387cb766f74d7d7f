// "上传参数" against either store the settings name (a SQLite file, a PostgreSQL server): the
// record with its header and upload names lands in the database once, only for the department
// the settings allow.

#include <string>
#include <vector>

#include "ProjectFixture.h"
#include "factory/service/OpenFactoryService.h"
#include "platform/CodePage936.h"
#include "tests/support/FreshStore.h"

namespace {

namespace id = app::id;
using testsupport::StoreKind;

class UploadTest : public projecttest::ProjectFixture,
                   public ::testing::WithParamInterface<StoreKind> {
  protected:
    void SetUp() override {
        if (!fresh.location()) {
            if (testsupport::RunningInCi()) FAIL() << fresh.missing();
            GTEST_SKIP() << fresh.missing();
        }
        // A line's server gets its tables from the administrator, not from the stations.
        const auto initialised = Store()->Initialise();
        ASSERT_FALSE(initialised.Failed()) << initialised.error;
        settings.factoryDb = *fresh.location();
        settings.uploadDepartment = 12;
        // Bytes 5 to 17 of the command line are the employee number: the value of the first
        // item "工号" (4 bytes in code page 936, then the separator).
        order.orderText = "工号€E202600100001|~部门编号€12";
        StartFactoryEdition();
    }

    void Upload() {
        host.answers().ClearLog();
        Click(id::kUploadParameters);
        host.Advance(3000);
    }

    std::unique_ptr<factory::FactoryStore> Store() {
        return factory::OpenFactoryStore(*fresh.location(), "/nonexistent").store;
    }

    std::vector<factory::StoredRecord> Stored() {
        const auto records = Store()->Records();
        EXPECT_FALSE(records.Failed()) << records.error;
        return records.value;
    }

    testsupport::FreshStore fresh{GetParam()};
};

TEST_P(UploadTest, TheRecordIsStoredOnceForTheAllowedDepartment) {
    Upload();
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"\"设备序号\" 错误，是否继续保存？", "上传参数成功!"}));
    EXPECT_TRUE(host.FileRequests().empty());
    EXPECT_EQ(window->context().texts.uploadRequested, 0);
    const std::vector<factory::StoredRecord> records = Stored();
    ASSERT_EQ(records.size(), 1U);
    const factory::StoredRecord& r = records[0];
    EXPECT_EQ(r.deviceNumber, window->Text(id::kDeviceNumber));
    EXPECT_EQ(r.employeeNumber, "E202600100001");
    EXPECT_EQ(r.uploadTime.substr(0, 11), "2026/01/05 ");
    const std::string text = platform::GbkToUtf8(r.record);
    EXPECT_TRUE(text.starts_with("员工编号€E202600100001|\r\n设备编号€" + r.deviceNumber +
                                 "|\r\n上传时间€" + r.uploadTime + "|\r\n~\r\n设备序列号€" +
                                 r.deviceNumber + "|\r\n"))
        << text;
    for (const char* line :
         {"\r\n硬地址€", "\r\n生产时间€2025.6.18 10:30:0|\r\n", "\r\n0号串口检验位€无校验|\r\n",
          "\r\n1号串口通讯协议€ModBus RTU|\r\n", "\r\n0号串口数据包通讯时间间隔€100|\r\n",
          "\r\n0路AQ通道类型€电压|\r\n", "\r\n1路AQ满度电流值€15.500|\r\n",
          "\r\n实时时钟€2026-1-5 8:"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }

    // Seconds later, the same unit: only the header's upload time differs.
    Upload();
    EXPECT_EQ(BoxTexts().back(), "参数之前已经上传!");
    EXPECT_EQ(Stored().size(), 1U);
}

// Another unit under the same device number: its record is not stored, the collision is kept
// as an event with that record, and the box names the device number.
TEST_P(UploadTest, AnotherUnitsRecordUnderTheSameDeviceNumberIsACollision) {
    settings.station = "line-2";
    Upload();
    ASSERT_EQ(BoxTexts().back(), "上传参数成功!");
    const std::string device = window->Text(id::kDeviceNumber);
    module.parameters().SetAq0Zero(1300);
    Upload();
    EXPECT_EQ(BoxTexts().back(), "参数未上传!数据库中设备编号" + device +
                                     "已有另一台模块的不同参数记录，请检查设备编号!");
    const std::vector<factory::StoredRecord> records = Stored();
    ASSERT_EQ(records.size(), 1U);
    EXPECT_EQ(records[0].station, "line-2");
    EXPECT_EQ(records[0].toolBuild, app::VersionText(settings));
    // The station's upload events around the store's collision, the refusal with its box's text.
    const auto events = Store()->Events({device, ""});
    std::vector<std::string> outcomes;
    for (const factory::UnitEvent& event : events.value) {
        EXPECT_EQ(event.step, "upload");
        outcomes.push_back(event.outcome);
    }
    ASSERT_EQ(outcomes,
              (std::vector<std::string>{"started", "done", "started", "collision", "failed"}))
        << events.error;
    EXPECT_NE(events.value[3].detail.find("0路AQ零点"), std::string::npos);
    EXPECT_EQ(events.value[4].detail, BoxTexts().back());
}

TEST_P(UploadTest, OtherDepartmentsMayNotUpload) {
    for (const std::optional<int> allowed : {std::optional<int>(13), std::optional<int>()}) {
        settings.uploadDepartment = allowed;
        Upload();
        EXPECT_EQ(BoxTexts().back(), "没有上传参数权限!");
        EXPECT_EQ(window->context().texts.uploadRequested, 0);
    }
    EXPECT_TRUE(Stored().empty());
}

TEST_P(UploadTest, AStoreThatCannotBeUsedIsReported) {
    settings.factoryDb = fresh.Unreachable();
    Upload();
    const std::string box = BoxTexts().back();
    EXPECT_TRUE(box.starts_with("上传参数失败，无法使用工厂数据库：" +
                                testsupport::StoreKindName(GetParam())))
        << box;
    EXPECT_EQ(box.find("s3cret"), std::string::npos) << box;
}

INSTANTIATE_TEST_SUITE_P(Stores, UploadTest, ::testing::ValuesIn(testsupport::BuiltStoreKinds()),
                         [](const ::testing::TestParamInfo<StoreKind>& kind) {
                             return testsupport::StoreKindName(kind.param);
                         });

}  // namespace
