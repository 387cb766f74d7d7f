/*
 * Spawns the simulator with its standard output on a pipe and reads the first line back under a
 * time limit. The constructor reports no error itself: a failed pipe or spawn leaves pid_ at -1,
 * which Started() and the destructor check. The destructor kills and reaps the child, then closes
 * the read end.
 */
#include "SimProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>

extern char** environ;

namespace e2etest {

SimProcess::SimProcess(const std::vector<std::string>& arguments) {
    std::array<int, 2> pipeEnds{};
    if (pipe(pipeEnds.data()) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    // Its greeting on standard error would only clutter the test log.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> argv{RAZ6100_SIM_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers;
    // These pointers lead into the strings of argv, so argv must not change from here until the
    // spawn.
    for (std::string& argument : argv) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0].c_str(), &actions, nullptr, pointers.data(), environ) != 0) {
        pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy of the write end closed, read returns 0 once the child is gone,
    // instead of waiting on.
    close(pipeEnds[1]);
    output_ = pipeEnds[0];
}

SimProcess::~SimProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0) close(output_);
}

std::optional<std::string> SimProcess::FirstLine(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const std::size_t lineEnd = received_.find('\n');
        if (lineEnd != std::string::npos) return received_.substr(0, lineEnd);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        pollfd fd{output_, POLLIN, 0};
        // The limit covers all rounds together. Zero or less is tested first because a negative
        // timeout makes poll wait without end.
        if (left.count() <= 0 || poll(&fd, 1, static_cast<int>(left.count())) <= 0) {
            return std::nullopt;
        }
        std::array<char, 256> chunk{};
        const ssize_t got = read(output_, chunk.data(), chunk.size());
        if (got <= 0) return std::nullopt;
        received_.append(chunk.data(), static_cast<std::size_t>(got));
    }
}

}  // namespace e2etest
