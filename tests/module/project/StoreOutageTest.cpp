// "上传参数" when the store gives way under it: the PostgreSQL server stopped while the call
// waits and started again, and the SQLite file's disk full. Each ends in a box that says why,
// nothing counts as stored, the window goes on, and the next upload succeeds once the store is
// back.

#include <libpq-fe.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ProjectFixture.h"
#include "factory/record/RecordUpload.h"
#include "factory/service/OpenFactoryService.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/SqliteIntegrity.h"
#include "tests/support/TestPostgres.h"

namespace {

namespace id = app::id;
using apptest::Bytes;
using testsupport::IntegrityCheck;

// A PostgreSQL server of the test's own (scripts/postgres-test-server), which the test may stop
// and start again without disturbing other tests' server.
class OwnServer {
  public:
    OwnServer() {
        const std::string command = Script("start") + " 2>&1";
        std::unique_ptr<FILE, decltype(&pclose)> out(popen(command.c_str(), "r"), &pclose);
        char line[512] = {};
        while (out && std::fgets(line, sizeof line, out.get()) != nullptr) uri_ += line;
        const bool started = out && pclose(out.release()) == 0;
        while (!uri_.empty() && uri_.back() == '\n') uri_.pop_back();
        if (!started) {
            missing_ = "no PostgreSQL server of the test's own: " + uri_;
            uri_.clear();
        }
    }
    ~OwnServer() { std::system(Script("stop").c_str()); }
    OwnServer(const OwnServer&) = delete;
    OwnServer& operator=(const OwnServer&) = delete;

    const std::string& uri() const { return uri_; }
    const std::string& missing() const { return missing_; }
    bool Halt() const { return std::system(Script("halt").c_str()) == 0; }
    bool Resume() const { return std::system(Script("resume").c_str()) == 0; }

  private:
    std::string Script(const std::string& command) const {
        return "bash " RAZ_SOURCE_DIR "/scripts/postgres-test-server " + command + " " +
               directory_.string();
    }

    std::filesystem::path directory_ = testsupport::TempPath("postgres");
    std::string uri_;
    std::string missing_;
};

// A session of another station: holds the records' table locked until the server ends it.
class TableLock {
  public:
    explicit TableLock(const std::string& uri) : connection_(PQconnectdb(uri.c_str()), &PQfinish) {
        Run("BEGIN; LOCK TABLE uploaded_records IN ACCESS EXCLUSIVE MODE");
    }
    bool held() const { return held_; }
    // True once another session waits for the lock.
    bool SomeoneWaits() {
        const std::unique_ptr<PGresult, decltype(&PQclear)> result(
            PQexec(connection_.get(), "SELECT count(*) FROM pg_locks WHERE NOT granted"), &PQclear);
        return PQresultStatus(result.get()) == PGRES_TUPLES_OK &&
               std::string(PQgetvalue(result.get(), 0, 0)) != "0";
    }

  private:
    void Run(const char* sql) {
        const std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(connection_.get(), sql),
                                                                   &PQclear);
        held_ = PQresultStatus(result.get()) == PGRES_COMMAND_OK;
    }

    std::unique_ptr<PGconn, decltype(&PQfinish)> connection_;
    bool held_ = false;
};

class StoreOutageTest : public projecttest::ProjectFixture {
  protected:
    void StartWithStore(const std::string& location) {
        const auto initialised = Store(location)->Initialise();
        ASSERT_FALSE(initialised.Failed()) << initialised.error;
        settings.factoryDb = location;
        settings.uploadDepartment = 12;
        order.orderText = "工号€E202600100001|~部门编号€12";
        StartFactoryEdition();
    }

    static std::unique_ptr<factory::FactoryStore> Store(const std::string& location) {
        return factory::OpenFactoryStore(location, "/nonexistent").store;
    }

    static std::size_t StoredCount(const std::string& location) {
        const auto records = Store(location)->Records();
        EXPECT_FALSE(records.Failed()) << records.error;
        return records.value.size();
    }

    // "上传参数", run until its box (the store's answer) is there, at most 20 s of real time.
    void UploadAndWaitForTheAnswer() {
        const std::size_t boxes = BoxTexts().size();
        Click(id::kUploadParameters);
        WaitForBoxes(boxes + 2);  // the device-number question, then the answer
    }

    void WaitForBoxes(std::size_t count) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (BoxTexts().size() < count && std::chrono::steady_clock::now() < giveUp) {
            host.Advance(50);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_EQ(BoxTexts().size(), count);
    }

    std::size_t IoPolls() const {
        std::size_t polls = 0;
        for (const Bytes& frame : FramesOf(0x03)) {
            if (frame.size() > 3 && frame[2] == 0x27 && frame[3] == 0x14) ++polls;
        }
        return polls;
    }

    void ExpectTheWindowGoesOn() {
        EXPECT_FALSE(host.BusyCursor());
        EXPECT_TRUE(window->IsEnabled(id::kUploadParameters));
        const std::size_t polls = IoPolls();
        host.Advance(2000);
        EXPECT_GT(IoPolls(), polls) << "the I/O poll stopped";
    }
};

// The server stopped while the upload's statement waits for a lock another station holds: the
// call ends with the failure box (within the store's time-outs, never "stored"), the window
// goes on, and once the server is back the next upload gets a new connection and is stored.
TEST_F(StoreOutageTest, AServerStoppedInTheMiddleOfAnUploadIsToldAndTheNextUploadSucceeds) {
    OwnServer server;
    if (server.uri().empty()) {
        if (testsupport::RunningInCi()) FAIL() << server.missing();
        GTEST_SKIP() << server.missing();
    }
    StartWithStore(server.uri());
    host.SetBackgroundThreads(true);
    TableLock lock(server.uri());
    ASSERT_TRUE(lock.held());

    Click(id::kUploadParameters);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!lock.SomeoneWaits() && std::chrono::steady_clock::now() < giveUp) {
        host.Advance(50);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(lock.SomeoneWaits()) << "the upload never reached the server";
    EXPECT_EQ(window->Text(id::kStatusLine), "正在访问工厂数据库，请稍候……");

    const auto stopped = std::chrono::steady_clock::now();
    ASSERT_TRUE(server.Halt());
    WaitForBoxes(2);
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::seconds(12));
    const std::string box = BoxTexts().back();
    EXPECT_TRUE(box.starts_with(std::string(factory::kUploadFailedPrefix) + "PostgreSQL")) << box;
    ExpectTheWindowGoesOn();

    ASSERT_TRUE(server.Resume());
    UploadAndWaitForTheAnswer();
    EXPECT_EQ(BoxTexts().back(), factory::kUploadedText);
    EXPECT_EQ(StoredCount(server.uri()), 1U);
}

// The SQLite file's disk runs full during the upload: the box names the file, nothing is
// stored, the file stays sound, and once space is freed the same upload is stored.
TEST_F(StoreOutageTest, AFullDiskIsToldWithTheFileAndTheStoreIsSoundAfterwards) {
    testsupport::SmallDisk disk(256 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    const std::string path = disk.Path("factory.db").string();
    StartWithStore(path);
    disk.Fill();

    UploadAndWaitForTheAnswer();
    const std::string box = BoxTexts().back();
    EXPECT_TRUE(box.starts_with(factory::kUploadFailedPrefix)) << box;
    EXPECT_NE(box.find(path), std::string::npos) << box;
    EXPECT_EQ(IntegrityCheck(path), "ok");
    EXPECT_EQ(StoredCount(path), 0U);
    ExpectTheWindowGoesOn();

    disk.Free();
    UploadAndWaitForTheAnswer();
    EXPECT_EQ(BoxTexts().back(), factory::kUploadedText);
    EXPECT_EQ(IntegrityCheck(path), "ok");
    EXPECT_EQ(StoredCount(path), 1U);
}

}  // namespace
