#pragma once
// The order download ("下载订单参数" once the module runs the ordered program, and the end of
// the production chain): the order text is applied to the window, then the parameter block
// is written, so that the module is in the ordered analogue modes, and after it each
// calibration point a text supplied for this module, in the mode it belongs to. The download
// is done when the module has answered every one of these writes; a write refused or left
// unanswered ends it with a box naming that write.

#include <cstdint>
#include <deque>
#include <span>
#include <string>

#include "app/MainContext.h"

namespace factory {

constexpr const char* kOrderDoneText = "下载参数完成！";
// Followed by the write that was refused or not answered.
constexpr const char* kOrderFailedText = "下载订单参数失败，未完成的步骤：";

class OrderDownload {
  public:
    // `context` must outlive this object.
    explicit OrderDownload(app::MainContext& context);

    // Applies the order text and queues its writes. Without a module, or with a value the
    // block write refuses, nothing is written and the failure box names the block write.
    void Start();

    // The module's answers while the download waits: a parameter write acknowledged (0x7E),
    // a calibration point stored (0x02, `reply` echoes channel and item).
    void OnBlockWritten();
    void OnPointWritten(std::span<const std::uint8_t> reply);

    // A request failed (time-out, unreadable reply, port gone): a download still waiting has
    // failed at its first unanswered write.
    void OnRequestFailed();

  private:
    // One write of the download; a point write names its channel and item (0x10 zero, 0x11
    // full scale), the block write has channel -1.
    struct Write {
        std::string step;
        int channel = -1;
        std::uint8_t item = 0;
    };

    bool QueuePoints();
    void Answered();
    void Fail(const std::string& step);

    app::MainContext& context_;
    std::deque<Write> waiting_;
};

}  // namespace factory
