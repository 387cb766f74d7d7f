#pragma once
// A wake-up that poll() can wait for: a pipe whose read end is readable while the signal is
// raised. It works like a manual-reset event: raised until cleared, raising twice is raising.

namespace platform::posix {

class WakeSignal {
  public:
    // Throws std::system_error when the system has no descriptors left.
    WakeSignal();
    ~WakeSignal();
    WakeSignal(const WakeSignal&) = delete;
    WakeSignal& operator=(const WakeSignal&) = delete;

    // Safe from any thread and from a signal handler.
    void Raise();
    void Clear();
    // Readable while raised.
    int Descriptor() const { return readEnd_; }
    bool IsRaised() const;

  private:
    int readEnd_ = -1;
    int writeEnd_ = -1;
};

}  // namespace platform::posix
