#pragma once
// Calls that can keep their caller waiting for seconds (the factory database: a silent server,
// a lock held by another station) run off the window's thread, one at a time. The window keeps
// its link, polls and timers going meanwhile and shows that it waits: the status line, the
// waiting cursor, and the buttons that would start another such call disabled. Each answer
// reaches the window on its own thread, from timer kBackgroundPoll. A host that runs background
// work on the spot (the virtual host, unless a test asks for threads) gets today's order of
// events: the call, then its answer, before Run returns.

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "kit/Dialog.h"

namespace app {

class BackgroundWork {
  public:
    // `status`: the window's status-line field; `buttons`: the controls disabled while a call
    // runs; `waitingText`: the status line meanwhile.
    BackgroundWork(kit::Dialog& window, std::string& status, std::vector<int> buttons,
                   std::string waitingText);
    // Waits for a call under way: the store's own time-outs bound it.
    ~BackgroundWork();
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    // Runs `work` off the window's thread (it must reach nothing of the window), then
    // `answer` on the window's thread with its result. Calls asked for while one runs wait
    // their turn.
    template <class T>
    void Run(std::function<T()> work, std::function<void(T)> answer) {
        Start(MakeJob(std::move(work), std::move(answer), false));
    }
    // The same for a call the user did not ask for (the unit events): it waits its turn like
    // the others but shows no wait, so the window looks and works as without it.
    template <class T>
    void RunQuietly(std::function<T()> work, std::function<void(T)> answer) {
        Start(MakeJob(std::move(work), std::move(answer), true));
    }

    // Timer kBackgroundPoll: hands a finished call's answer to the window, starts the next.
    void Poll();

  private:
    struct Job {
        std::function<void()> work;
        std::function<void()> answer;
        bool quiet = false;
    };

    template <class T>
    static Job MakeJob(std::function<T()> work, std::function<void(T)> answer, bool quiet) {
        auto result = std::make_shared<std::optional<T>>();
        return {[result, work = std::move(work)] { result->emplace(work()); },
                [result, answer = std::move(answer)] { answer(std::move(**result)); }, quiet};
    }

    void Start(Job job);
    void Launch();
    void UpdateWaiting();
    void ShowWaiting(bool waiting);
    void ShowStatus(const std::string& text);

    kit::Dialog& window_;
    std::string& status_;
    std::vector<int> buttons_;
    std::string waitingText_;
    std::deque<Job> waiting_;
    std::optional<Job> running_;
    std::thread thread_;
    std::atomic<bool> finished_{false};
    bool showing_ = false;
    std::vector<bool> wasEnabled_;
    std::string statusBefore_;
};

}  // namespace app
