#pragma once
// raz6100-sim as a child process, with its standard output on a pipe.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace e2etest {

class SimProcess {
  public:
    // Starts the program with `arguments`; Started() tells whether that worked.
    explicit SimProcess(const std::vector<std::string>& arguments);
    // Kills the program if it still runs and collects it.
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    // The first line of standard output without its end; nullopt when none came within `limit`.
    std::optional<std::string> FirstLine(std::chrono::milliseconds limit);

  private:
    pid_t pid_ = -1;
    int output_ = -1;
    std::string received_;
};

}  // namespace e2etest
