/*
 * Brackets the engine's handling of a received block with two marks and notes each send-timer tick
 * before the base window acts on it, so the gaps between marks measure just that work.
 */
#include "bench/latency/TimedWindow.h"

#include "app/MainWindowIds.h"

namespace bench {

TimedWindow::TimedWindow(kit::Host& host, app::AppSettings& settings, app::OrderContext& order,
                         app::MainWindowServices services, Timeline& timeline)
    : ZERO6100VOZUza(host, settings, order, std::move(services)), timeline_(timeline) {
    // Takes the place of the window's own route, which hands the block to the same engine call.
    AddMessageRoutes<TimedWindow>(*this,
                                  {
                                      {devlink::WM_PORT_DATA, &TimedWindow::OnMarkedPortData},
                                  });
}

void TimedWindow::OnTimer(int id) {
    // Marked before the base call, because a request written inside that call must be stamped
    // later than the tick; Rebuild drops a turnaround whose marks come in another order.
    if (id == app::timer::kSend) timeline_.Record(Mark::SendTimerFired);
    ZERO6100VOZUza::OnTimer(id);
}

kit::LResult TimedWindow::OnMarkedPortData(kit::WParam w, kit::LParam l) {
    timeline_.Record(Mark::HandlerEntered);
    const kit::LResult result = engine().OnPortData(w, l);
    timeline_.Record(Mark::HandlerLeft);
    if (afterReply_) afterReply_();
    return result;
}

}  // namespace bench
