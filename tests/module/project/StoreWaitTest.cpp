// A factory database that keeps the tool waiting: the call runs off the window's thread, so the
// link and its I/O poll go on, the window shows that it waits, and the answer comes as the usual
// box once the store has given it. (The call used to run on the window's thread: a silent server
// froze the window for its whole time-out, with no poll on the line.)

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ProjectFixture.h"

namespace {

namespace id = app::id;
using apptest::Bytes;

// A server that accepts connections and never says a word, until it is closed.
class SilentServer {
  public:
    SilentServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 4);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~SilentServer() { Close(); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    std::string Uri() const {
        return "postgresql://station:s3cret@127.0.0.1:" + std::to_string(port_) + "/factory";
    }
    void Close() {
        if (listener_ >= 0) close(listener_);
        listener_ = -1;
    }

  private:
    int listener_ = -1;
    int port_ = 0;
};

class StoreWaitTest : public projecttest::ProjectFixture {
  protected:
    std::size_t IoPolls() const {
        std::size_t polls = 0;
        for (const Bytes& frame : FramesOf(0x03)) {
            if (frame.size() > 3 && frame[2] == 0x27 && frame[3] == 0x14) ++polls;
        }
        return polls;
    }
};

TEST_F(StoreWaitTest, TheLinkGoesOnWhileTheStoreKeepsTheUploadWaiting) {
    SilentServer server;
    settings.factoryDb = server.Uri();
    settings.uploadDepartment = 12;
    order.orderText = "~1234E202600100001|部门编号€12";
    StartFactoryEdition();
    host.SetBackgroundThreads(true);
    ASSERT_TRUE(window->IsEnabled(id::kUploadParameters));

    host.answers().ClearLog();
    Click(id::kUploadParameters);
    host.Advance(3000);  // the read-back, then the upload's call
    const std::size_t pollsBefore = IoPolls();
    // Ten seconds: the I/O answers write the status line too, the wait shows again within 50 ms.
    int waitingShown = 0;
    for (int step = 0; step < 200; ++step) {
        host.Advance(50);
        if (window->Text(id::kStatusLine) == "正在访问工厂数据库，请稍候……") ++waitingShown;
        EXPECT_TRUE(host.BusyCursor());
        for (int button : {id::kUploadParameters, id::kDownloadOrder, id::kDownloadFinalTuning}) {
            EXPECT_FALSE(window->IsEnabled(button)) << button;
        }
    }
    EXPECT_GE(waitingShown, 150);
    EXPECT_GE(IoPolls(), pollsBefore + 30) << "the I/O poll stopped while the store was called";
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"\"设备序号\" 错误，是否继续保存？"});

    server.Close();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (BoxTexts().size() < 2 && std::chrono::steady_clock::now() < giveUp) {
        host.Advance(50);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(BoxTexts().size(), 2U);
    EXPECT_TRUE(BoxTexts()[1].starts_with("上传参数失败，无法使用工厂数据库：PostgreSQL"))
        << BoxTexts()[1];
    EXPECT_EQ(BoxTexts()[1].find("s3cret"), std::string::npos);
    EXPECT_FALSE(host.BusyCursor());
    EXPECT_TRUE(window->IsEnabled(id::kUploadParameters));
    EXPECT_NE(window->Text(id::kStatusLine), "正在访问工厂数据库，请稍候……");
}

}  // namespace
