// raz6100-sim as a child process: its command line, and a module on its pseudo-terminal that
// the real driver talks to. Expected answers are written down from the protocol tables.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "PortFixture.h"
#include "platform/UdpSocket.h"
#include "tests/sim/ReferenceCrc.h"

extern char** environ;

namespace transporttest {
namespace {

// The program, started with its standard output and error on pipes.
class SimProcess {
  public:
    explicit SimProcess(const std::vector<std::string>& arguments) {
        std::array<int, 2> out{};
        std::array<int, 2> err{};
        if (pipe(out.data()) != 0 || pipe(err.data()) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, err[0]);
        std::vector<std::string> argv{RAZ6100_SIM_PATH};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<char*> pointers;
        for (std::string& a : argv) pointers.push_back(a.data());
        pointers.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0].c_str(), &actions, nullptr, pointers.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        close(err[1]);
        out_ = out[0];
        err_ = err[0];
    }
    ~SimProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(out_);
        close(err_);
    }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    void Signal(int number) const { kill(pid_, number); }

    // The first line of standard output, without its end; nullopt when none came in time.
    std::optional<std::string> FirstLine() { return Line(0); }
    // Line `index` (from 0) of standard output, without its end; nullopt when none came in time.
    std::optional<std::string> Line(std::size_t index) {
        while (true) {
            std::size_t start = 0;
            std::size_t end = output_.find('\n');
            for (std::size_t i = 0; i < index && end != std::string::npos; ++i) {
                start = end + 1;
                end = output_.find('\n', start);
            }
            if (end != std::string::npos) return output_.substr(start, end - start);
            if (!ReadSome(out_, output_)) return std::nullopt;
        }
    }
    // Waits for the program to end and returns its exit code; nullopt when it did not end in
    // time or did not exit normally. Collects the rest of its output.
    std::optional<int> ExitCode() {
        while (ReadSome(out_, output_)) {
        }
        while (ReadSome(err_, errors_)) {
        }
        int status = 0;
        const bool ended = WaitUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; });
        if (!ended) return std::nullopt;
        pid_ = -1;
        if (!WIFEXITED(status)) return std::nullopt;
        return WEXITSTATUS(status);
    }
    const std::string& Output() const { return output_; }
    const std::string& Errors() const { return errors_; }

  private:
    // Appends what `descriptor` gives within the limit; false at its end or after the limit.
    static bool ReadSome(int descriptor, std::string& into) {
        pollfd fd{descriptor, POLLIN, 0};
        if (poll(&fd, 1, kLimitMs) <= 0) return false;
        std::array<char, 512> chunk{};
        const ssize_t got = read(descriptor, chunk.data(), chunk.size());
        if (got <= 0) return false;
        into.append(chunk.data(), static_cast<std::size_t>(got));
        return true;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
    std::string output_;
    std::string errors_;
};

TEST(SimCommandLineTest, HelpVersionAndRefusedOptions) {
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string output;  // part of standard output
        std::string errors;  // standard error, whole
    };
    const Case cases[] = {
        {{"--help"}, 0, "Example:", ""},
        {{"--version"}, 0, "1.1.27", ""},
        {{"--bogus"}, 2, "", "raz6100-sim: unknown option '--bogus' (see --help)\n"},
        {{"--model", "RAZ9"},
         2,
         "",
         "raz6100-sim: --model needs RAZ6100 or MXLW6100, not 'RAZ9'\n"},
        {{"--address"}, 2, "", "raz6100-sim: --address needs a value\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0]);
        SimProcess sim(c.arguments);
        ASSERT_TRUE(sim.Started());
        EXPECT_EQ(sim.ExitCode(), c.exitCode);
        EXPECT_NE(sim.Output().find(c.output), std::string::npos) << sim.Output();
        EXPECT_EQ(sim.Errors(), c.errors);
    }
}

class SimProgramTest : public PortFixture {
  protected:
    // Starts the program and lists its pseudo-terminal as the port under test.
    void StartSim(std::vector<std::string> arguments) {
        arguments.insert(arguments.end(), {"--com", std::to_string(kPort)});
        sim = std::make_unique<SimProcess>(arguments);
        ASSERT_TRUE(sim->Started());
        const std::optional<std::string> entry = sim->FirstLine();
        ASSERT_TRUE(entry.has_value());
        const std::string prefix = "COM" + std::to_string(kPort) + "=";
        ASSERT_EQ(entry->rfind(prefix, 0), 0U) << *entry;
        setenv(platform::kPortMapVariable, entry->c_str(), 1);
    }
    // Writes `request` and returns the next block the port delivers.
    Bytes Ask(const Bytes& request) {
        const std::size_t before = owner.blocks.size();
        if (!port->QueueWrite(request)) return {};
        if (!Serve([&] { return owner.blocks.size() > before; })) return {};
        return owner.blocks.back();
    }

    std::unique_ptr<SimProcess> sim;
};

TEST_F(SimProgramTest, BootLoaderAnswersAndTheProgramEndsWhenTheLineCloses) {
    StartSim({"--boot-loader", "--boot-version", "3.4", "--address", "5"});
    ASSERT_TRUE(OpenAndStart());

    const Bytes identifyPoll{0x00, 0x11, 0xC1, 0xBC};
    EXPECT_EQ(Ask(identifyPoll), (Bytes{0x05, 0x11, 0xFF, 0x34, 0x00}));
    const Bytes bootVersionRead{0x00, 0x87, 0x41, 0xD2};
    EXPECT_EQ(Ask(bootVersionRead), (Bytes{0x05, 0x87, 0x34, 0x03, 0xE6}));

    port.reset();
    EXPECT_EQ(sim->ExitCode(), 0);
}

TEST_F(SimProgramTest, ModelAndAddressShowInTheIdentifyAnswer) {
    StartSim({"--model", "MXLW6100", "--address", "3"});
    ASSERT_TRUE(OpenAndStart());

    const Bytes answer = Ask({0x00, 0x11, 0xC1, 0xBC});
    ASSERT_GE(answer.size(), 17U);
    EXPECT_EQ(answer[0], 0x03);
    EXPECT_EQ(answer[1], 0x11);
    EXPECT_EQ(std::string(answer.begin() + 9, answer.begin() + 17), "MXLW6100");

    sim->Signal(SIGTERM);
    EXPECT_EQ(sim->ExitCode(), 0);
}

TEST_F(SimProgramTest, TheMeterBesideTheModuleReadsItsOutputs) {
    StartSim({});
    const std::optional<std::string> meterLine = sim->Line(1);
    ASSERT_TRUE(meterLine.has_value());
    ASSERT_EQ(meterLine->rfind("meter=127.0.0.", 0), 0U) << *meterLine;
    ASSERT_EQ(meterLine->substr(meterLine->size() - 6), ":11000");
    const std::optional<std::uint32_t> meterAddress =
        platform::ResolveIpv4(meterLine->substr(6, meterLine->size() - 12));
    ASSERT_TRUE(meterAddress.has_value());
    ASSERT_TRUE(OpenAndStart());

    // 10 V on both outputs (the factory's voltage mode): the unit puts out 10.11 and 9.89 V.
    const Bytes writeOutputs = simtest::WithCrc(
        {0x01, 0x10, 0x27, 0x14, 0x00, 0x04, 0x08, 0, 0, 0, 0, 0x27, 0x10, 0x27, 0x10});
    ASSERT_FALSE(Ask(writeOutputs).empty());

    platform::UdpSocket tool;
    ASSERT_TRUE(tool.Open({}));
    const Bytes readInputs{0x0C, 0, 0, 0, 16, 0, 7, 0, 0, 0, 0x6E, 0, 0, 0, 0, 0};
    ASSERT_TRUE(tool.SendTo(readInputs, {*meterAddress, 11000}));
    const platform::SocketHandle handle = tool.Handle();
    ASSERT_FALSE(platform::WaitReadable({&handle, 1}, kLimitMs).empty());
    std::array<std::uint8_t, 64> reply{};
    platform::Ipv4Endpoint from;
    ASSERT_EQ(tool.ReceiveFrom(reply, from), 16U);
    EXPECT_EQ(from, (platform::Ipv4Endpoint{*meterAddress, 11000}));
    EXPECT_EQ(reply[0], 'L');
    EXPECT_EQ(Bytes(reply.begin() + 8, reply.begin() + 10), (Bytes{0x6E, 0x00}));
    // 10.11 V and 9.89 V as raw * 2 / 1000: 5055 and 4945.
    EXPECT_EQ(Bytes(reply.begin() + 12, reply.begin() + 16), (Bytes{0xBF, 0x13, 0x51, 0x13}));

    sim->Signal(SIGTERM);
    EXPECT_EQ(sim->ExitCode(), 0);
}

}  // namespace
}  // namespace transporttest
