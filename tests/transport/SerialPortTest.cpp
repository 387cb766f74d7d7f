// The serial driver on pseudo-terminal pairs: blocks, writes, read modes, line settings, the
// port's life cycle and the faults users meet (missing device, unplugged line).

#include "transport/SerialPort.h"

#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "PortFixture.h"
#include "kit/Types.h"

namespace transporttest {
namespace {

using devlink::WM_PORT_DATA;
using devlink::WM_PORT_FLAGCHAR;
using devlink::WM_PORT_SENT;

// The text is compared exactly, including both spaces after the colon and the one before the line
// break. The port number is written out as 9, so this fits only tests that open kPort.
std::string ExpectedBoxText(const std::string& step, const std::string& systemText) {
    return "WARNING:  " + step + " Failed with the following error: \n" + systemText +
           "\nPort: 9\n";
}

class SerialPortTest : public PortFixture {};

// The reader cuts a long run into blocks of at most 640 bytes, and the rest follows when the line
// goes idle: 1500 = 640 + 640 + 220.
TEST_F(SerialPortTest, BurstLongerThanABlockArrivesAsFullBlocksThenTheRest) {
    ASSERT_TRUE(OpenAndStart());
    Bytes burst(1500);
    // The period of 251 does not divide the block length, so each block starts at a different
    // value: the second at 640 % 251 = 138, the third at 1280 % 251 = 25. Swapped or repeated
    // blocks would show in the joined bytes.
    for (std::size_t i = 0; i < burst.size(); ++i) burst[i] = static_cast<std::uint8_t>(i % 251);
    ASSERT_TRUE(line->Write(burst));

    // The reader hands over a block by a send that this thread has to run. Without serving here it
    // would stay waiting with the first block.
    ASSERT_TRUE(ServeBytes(burst.size()));
    ASSERT_EQ(owner.blocks.size(), 3U);
    EXPECT_EQ(owner.blocks[0].size(), 640U);
    EXPECT_EQ(owner.blocks[1].size(), 640U);
    EXPECT_EQ(owner.blocks[2].size(), 220U);
    EXPECT_EQ(owner.Joined(), burst);
}

TEST_F(SerialPortTest, QueuedBlockGoesOutWholeAndIsReportedSent) {
    ASSERT_TRUE(OpenAndStart());
    const Bytes poll{0x00, 0x11, 0xC1, 0xBC};
    ASSERT_TRUE(port->QueueWrite(poll));

    // The far end reads before any send is served, so the bytes must leave without help from the
    // owner's thread. Only the notice afterwards needs Serve.
    EXPECT_EQ(ReadFromLine(poll.size()), poll);
    ASSERT_TRUE(Serve([&] { return !owner.notices.empty(); }));
    EXPECT_EQ(owner.notices[0], (PortOwner::Notice{WM_PORT_SENT, kPort}));
}

// A download queues its next packet from the handler of each answer. When an answer reaches
// the line in two pieces, the owner takes the first piece for the answer, and the rest waits
// together with the new request. The request goes out first and its purge discards the rest:
// handed over, the rest would pass for the answer to a request not yet written, and the
// request queued for it would overwrite that one, lost without a trace.
TEST_F(SerialPortTest, RequestQueuedFromTheHandlerGoesOutBeforeTheRestOfAnAnswer) {
    port->SetReadMode(devlink::ReadMode::Fast);
    ASSERT_TRUE(OpenAndStart());
    const Bytes firstPiece{0x01};
    const Bytes rest{0x86, 0x05, 0x00, 0xE3, 0x61};
    const std::vector<Bytes> requests{ToBytes("packet 6"), ToBytes("packet 7")};
    // This runs on the test's thread inside Serve, while the reader waits for its send to return.
    // Whatever the handler writes or queues is therefore pending together when the reader goes on.
    owner.onData = [&] {
        if (owner.blocks.size() == 1) {
            ASSERT_TRUE(line->Write(rest));
            // Time for the rest to reach the driver's side of the line.
            std::this_thread::sleep_for(std::chrono::milliseconds{20});
        }
        // The block count picks the request: block 1 queues "packet 6", block 2 queues "packet 7".
        // A further block queues nothing, which also keeps the index inside the list.
        if (owner.blocks.size() <= requests.size()) {
            ASSERT_TRUE(port->QueueWrite(requests[owner.blocks.size() - 1]));
        }
    };
    ASSERT_TRUE(line->Write(firstPiece));
    ASSERT_TRUE(Serve([&] { return !owner.notices.empty(); }));
    EXPECT_EQ(ReadFromLine(requests[0].size()), requests[0]);
    // The five bytes of the rest must not appear, either as a block of their own or joined to the
    // first piece.
    EXPECT_EQ(owner.blocks, std::vector<Bytes>{firstPiece});

    // The link goes on in step: the next whole answer brings the next request.
    const Bytes answer{0x01, 0x86, 0x06, 0x00, 0xE3, 0x91};
    ASSERT_TRUE(line->Write(answer));
    // Notices add up over the test, one for each request written, so the second one means that
    // "packet 7" is out.
    ASSERT_TRUE(Serve([&] { return owner.notices.size() == 2; }));
    EXPECT_EQ(ReadFromLine(requests[1].size()), requests[1]);
    EXPECT_EQ(owner.blocks, (std::vector<Bytes>{firstPiece, answer}));
}

TEST_F(SerialPortTest, BlockLongerThanTheWriteBufferIsRefusedAndNothingIsWritten) {
    // The write buffer holds 8 bytes here, so the refused block of 9 is one too long and the next,
    // of exactly 8, is the longest that fits.
    ASSERT_TRUE(Open({}, devlink::EV_RXCHAR, 8));
    ASSERT_TRUE(port->StartReader());
    EXPECT_FALSE(port->QueueWrite(Bytes(9, 0xEE)));

    const Bytes fits(8, 0x5A);
    ASSERT_TRUE(port->QueueWrite(fits));
    // The two blocks have different fill bytes. Had any of the refused block gone out, 0xEE would
    // come before the 0x5A bytes.
    EXPECT_EQ(ReadFromLine(fits.size()), fits);
    ASSERT_TRUE(Serve([&] { return !owner.notices.empty(); }));
    EXPECT_EQ(owner.notices.size(), 1U);
}

TEST_F(SerialPortTest, ReadModeDecidesWhetherAShortPauseEndsABlock) {
    struct Case {
        devlink::ReadMode mode;
        std::vector<Bytes> blocks;
    };
    const Case cases[] = {
        {devlink::ReadMode::Fast, {ToBytes("first"), ToBytes("second")}},
        {devlink::ReadMode::Normal, {ToBytes("firstsecond")}},
    };
    // Each pass opens the port again while the reader of the pass before may still run; OpenPort
    // stops that one. The mode is set before the open.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode == devlink::ReadMode::Fast ? "fast" : "normal");
        owner.blocks.clear();
        port->SetReadMode(c.mode);
        ASSERT_TRUE(OpenAndStart());
        ASSERT_TRUE(line->Write(ToBytes("first")));
        // Longer than the fast gap (5 ms), well within the normal one (50 ms).
        std::this_thread::sleep_for(std::chrono::milliseconds{20});
        ASSERT_TRUE(line->Write(ToBytes("second")));
        // Both modes deliver 5 + 6 = 11 bytes, so the same wait serves both and only the division
        // into blocks differs.
        ASSERT_TRUE(ServeBytes(11));
        EXPECT_EQ(owner.blocks, c.blocks);
    }
}

TEST_F(SerialPortTest, FlagCharacterEventAddsANoticeAfterEveryBlock) {
    ASSERT_TRUE(OpenAndStart({}, devlink::EV_RXCHAR | devlink::EV_RXFLAG));
    ASSERT_TRUE(line->Write(ToBytes("abc")));

    // The wait is for the notice, not for the three bytes: the notice follows the data in a send
    // of its own, and a wait for bytes could end before it.
    ASSERT_TRUE(Serve([&] { return !owner.notices.empty(); }));
    EXPECT_EQ(owner.blocks, std::vector<Bytes>{ToBytes("abc")});
    EXPECT_EQ(owner.notices[0], (PortOwner::Notice{WM_PORT_FLAGCHAR, kPort}));
    EXPECT_EQ(owner.order, (std::vector<unsigned>{WM_PORT_DATA, WM_PORT_FLAGCHAR}));
}

// A pseudo-terminal keeps the speed, the stop bits and the odd and stick parity flags; it
// forces 8 data bits and clears the parity enable flag, whose encoding TermiosLineTest checks.
TEST_F(SerialPortTest, LineSettingsReachTheDevice) {
    struct Case {
        devlink::LineSettings line;
        speed_t speed;
        tcflag_t oddAndStick;
        bool twoStopBits;
    };
    // The stick flag alone stands for 'S', and together with the odd flag for 'M'. 'N' and 'E'
    // both give 0 here, so these rows cannot tell one from the other.
    const Case cases[] = {
        {{9600, 'N', 8, 1}, B9600, 0, false},
        {{19200, 'E', 7, 2}, B19200, 0, true},
        {{115200, 'O', 8, 1}, B115200, PARODD, false},
        {{4800, 'S', 7, 1}, B4800, CMSPAR, false},
        {{1200, 'M', 8, 2}, B1200, PARODD | CMSPAR, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.line.baud) + c.line.parity);
        ASSERT_TRUE(Open(c.line));
        termios applied{};
        // The master side shows the settings that the driver applied to the slave side, so they
        // can be read without opening the port a second time.
        ASSERT_EQ(tcgetattr(line->MasterDescriptor(), &applied), 0);
        EXPECT_EQ(cfgetospeed(&applied), c.speed);
        EXPECT_EQ(cfgetispeed(&applied), c.speed);
        EXPECT_EQ(applied.c_cflag & (PARODD | CMSPAR), c.oddAndStick);
        EXPECT_EQ((applied.c_cflag & CSTOPB) != 0, c.twoStopBits);
        EXPECT_EQ(applied.c_lflag & (ECHO | ICANON), 0U) << "the line must be raw";
    }
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_F(SerialPortTest, UnusableLineSettingsShowTheErrorBoxAndTheOpenStillSucceeds) {
    // Each row spoils one field of 9600 N 8 1: the speed, the parity letter, the data bits, then
    // the stop bits.
    const devlink::LineSettings cases[] = {
        {12345, 'N', 8, 1},
        {9600, 'X', 8, 1},
        {9600, 'N', 9, 1},
        {9600, 'N', 8, 3},
    };
    for (const devlink::LineSettings& settings : cases) {
        SCOPED_TRACE(std::to_string(settings.baud) + settings.parity +
                     std::to_string(settings.dataBits) + std::to_string(settings.stopBits));
        // The log is emptied so that each pass can expect exactly one box.
        host.answers().ClearLog();
        ASSERT_TRUE(Open(settings));
        ASSERT_EQ(host.Boxes().size(), 1U);
        EXPECT_EQ(host.Boxes()[0].text, ExpectedBoxText("tcsetattr()", "Invalid argument"));
        EXPECT_EQ(host.Boxes()[0].caption, "Application Error");
        EXPECT_EQ(host.Boxes()[0].type, kit::box::kOk | kit::box::kIconError);
    }
    // The port is still open with the last refused settings, and it must carry data all the same.
    ASSERT_TRUE(port->StartReader());
    ASSERT_TRUE(line->Write(ToBytes("still open")));
    EXPECT_TRUE(ServeBytes(10));
}

TEST_F(SerialPortTest, OpenPortWhileTheReaderRunsStopsItAndLeavesNoReader) {
    ASSERT_TRUE(OpenAndStart());
    ASSERT_TRUE(line->Write(ToBytes("one")));
    ASSERT_TRUE(ServeBytes(3));

    ASSERT_TRUE(Open());
    // OpenPort only opens the line. Until StartReader is called, nothing takes input from it.
    EXPECT_FALSE(port->IsReaderRunning());

    ASSERT_TRUE(port->StartReader());
    EXPECT_TRUE(port->IsReaderRunning());
    ASSERT_TRUE(line->Write(ToBytes("two")));
    // The blocks are not cleared in between, so the count includes the first three bytes.
    ASSERT_TRUE(ServeBytes(6));
    EXPECT_EQ(owner.blocks, (std::vector<Bytes>{ToBytes("one"), ToBytes("two")}));
}

TEST_F(SerialPortTest, RequestStopReturnsAtOnceAndTheReaderClosesTheLine) {
    ASSERT_TRUE(OpenAndStart());
    port->RequestStop();

    // The stop request does not wait for the reader, so its end has to be polled for.
    EXPECT_TRUE(WaitUntil([&] { return !port->IsReaderRunning(); }));
    // The far end sees a hang-up once the slave side is closed, which proves that the reader let
    // go of the device and did not merely stop.
    EXPECT_EQ(line->Wait(kLimitMs), platform::PtyWait::HungUp);
    EXPECT_FALSE(port->QueueWrite(ToBytes("late")));
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_F(SerialPortTest, PortThatCannotBeOpenedGivesFalseNoBoxAndTheReason) {
    char notTerminal[] = "/tmp/raz-transport-XXXXXX";
    // mkstemp writes the real name into the array, so the case table, whose last reason contains
    // that name, must be built after this call. Only the path is needed, hence the close.
    const int file = mkstemp(notTerminal);
    ASSERT_GE(file, 0);
    close(file);
    struct Case {
        int number;
        const char* map;  // RAZ6100_PORTS; null: COM9 is the file that is no terminal
        std::string reason;
    };
    const Case cases[] = {
        {200, "", "COM200: no device for this port"},
        {kPort, "COM9=/dev/raz-no-such-device",
         "/dev/raz-no-such-device: No such file or directory"},
        {kPort, nullptr, std::string(notTerminal) + ": Inappropriate ioctl for device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        if (c.map != nullptr) {
            setenv(platform::kPortMapVariable, c.map, 1);
        } else {
            MapPort(kPort, notTerminal);
        }
        // This calls OpenPort directly because the fixture's Open takes kPort, while the first
        // case needs port 200.
        EXPECT_FALSE(port->OpenPort(owner, c.number, {}, devlink::EV_RXCHAR, 1024));
        EXPECT_EQ(port->LastOpenError(), c.reason);
        EXPECT_FALSE(port->StartReader());
        EXPECT_FALSE(port->QueueWrite(ToBytes("x")));
    }
    EXPECT_TRUE(host.Boxes().empty());
    std::remove(notTerminal);

    // The map still names the plain file from the last case. A successful open must also clear the
    // reason left by the failed ones.
    MapPort(kPort, line->SlavePath());
    ASSERT_TRUE(Open());
    EXPECT_EQ(port->LastOpenError(), "");
}

TEST_F(SerialPortTest, PermissionDeniedIsTheReasonGiven) {
    if (geteuid() == 0) GTEST_SKIP() << "root opens devices whatever their permissions";
    ASSERT_EQ(chmod(line->SlavePath().c_str(), 0), 0);
    EXPECT_FALSE(Open());
    EXPECT_EQ(port->LastOpenError(), line->SlavePath() + ": Permission denied");
    EXPECT_TRUE(port->LastOpenFailure().accessDenied);
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_F(SerialPortTest, UnpluggedLineShowsOneBoxEndsTheReaderAndAReopenWorks) {
    ASSERT_TRUE(OpenAndStart());
    line->Close();

    ASSERT_TRUE(Serve([&] { return !host.Boxes().empty(); }));
    // The box can appear before the reader thread has ended, so its end is awaited separately.
    ASSERT_TRUE(WaitUntil([&] { return !port->IsReaderRunning(); }));
    ASSERT_EQ(host.Boxes().size(), 1U);
    EXPECT_EQ(host.Boxes()[0].text, ExpectedBoxText("poll()", "Input/output error"));
    EXPECT_EQ(host.Boxes()[0].caption, "Application Error");
    EXPECT_EQ(host.Boxes()[0].type, kit::box::kOk | kit::box::kIconError);
    EXPECT_FALSE(port->QueueWrite(ToBytes("x")));

    line = std::make_unique<platform::PseudoTerminal>();
    // The new pseudo-terminal can have another path, so the port must be listed again before it is
    // reopened.
    MapPort(kPort, line->SlavePath());
    ASSERT_TRUE(OpenAndStart());
    ASSERT_TRUE(line->Write(ToBytes("back")));
    ASSERT_TRUE(ServeBytes(4));
    EXPECT_EQ(owner.blocks, std::vector<Bytes>{ToBytes("back")});
    EXPECT_EQ(host.Boxes().size(), 1U);
}

TEST_F(SerialPortTest, BlockWaitingForTheOwnerIsDroppedWhenThePortGoes) {
    struct Case {
        const char* name;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"destroyed", [&] { port.reset(); }},
        {"stopped", [&] { port->RequestStop(); }},
        {"reopened", [&] { ASSERT_TRUE(Open()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The "destroyed" case leaves no port, so the next pass makes a new one.
        if (!port) port = std::make_unique<transport::CSerialPort>(observed);
        // The counter runs on through all cases, so each pass compares it with its own starting
        // value.
        const int sendsBefore = observed.SendsStarted();
        ASSERT_TRUE(OpenAndStart());
        ASSERT_TRUE(line->Write(ToBytes("late")));
        // WaitUntil only watches the counter. Serve would run the send and deliver the block, and
        // nothing would be left waiting when the port goes.
        ASSERT_TRUE(WaitUntil([&] { return observed.SendsStarted() > sendsBefore; }));

        // Each ending runs on the thread that the reader is waiting for. It must return with that
        // send still pending: waiting for the reader to finish would block both threads.
        c.end();
        // The reader's send runs now, for an owner that must not be called any more.
        EXPECT_TRUE(host.WaitForSend(kLimitMs));
        EXPECT_TRUE(owner.blocks.empty());
    }
}

TEST_F(SerialPortTest, OwnerMayReopenThePortFromItsDataHandler) {
    ASSERT_TRUE(OpenAndStart());
    owner.onData = [&] {
        owner.onData = nullptr;
        // The reopen happens inside the reader's own send, so OpenPort cannot wait here for that
        // reader to end.
        ASSERT_TRUE(Open());
    };
    ASSERT_TRUE(line->Write(ToBytes("one")));
    ASSERT_TRUE(ServeBytes(3));
    // The reopen replaced the port's reader without starting another, even though the old one was
    // in the middle of a delivery.
    EXPECT_FALSE(port->IsReaderRunning());

    ASSERT_TRUE(port->StartReader());
    ASSERT_TRUE(line->Write(ToBytes("two")));
    ASSERT_TRUE(ServeBytes(6));
    EXPECT_EQ(owner.blocks, (std::vector<Bytes>{ToBytes("one"), ToBytes("two")}));
}

}  // namespace
}  // namespace transporttest
