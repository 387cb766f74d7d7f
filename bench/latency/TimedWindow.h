#pragma once
// The tool's main window with marks around the work the latency is made of: the handling of
// each received block (WM_PORT_DATA) and each firing of the send timer. Everything else is
// the window as the program runs it.

#include <functional>

#include "app/MainWindow.h"
#include "bench/latency/Timeline.h"

namespace bench {

class TimedWindow final : public app::ZERO6100VOZUza {
  public:
    TimedWindow(kit::Host& host, app::AppSettings& settings, app::OrderContext& order,
                app::MainWindowServices services, Timeline& timeline);

    // Runs after each received block has been handled, outside the marked span.
    void SetAfterReply(std::function<void()> afterReply) { afterReply_ = std::move(afterReply); }

  protected:
    void OnTimer(int id) override;

  private:
    kit::LResult OnMarkedPortData(kit::WParam w, kit::LParam l);

    Timeline& timeline_;
    std::function<void()> afterReply_;
};

}  // namespace bench
