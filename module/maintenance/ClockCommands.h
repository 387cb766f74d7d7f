#pragma once
// The real-time clock group of the main window: reading the module's clock, setting it from
// the fields or to the PC's local time, showing its answer; and putting the PC's time into
// the production time.

#include <vector>

#include "app/Feature.h"
#include "app/MainContext.h"

namespace module {

class ClockCommands {
  public:
    explicit ClockCommands(app::MainContext& context) : context_(context) {}

    // Buttons 1148 "读取", 1149 "写入", 1119 "初始化" and 1118 "输入当前时间".
    void AddHandlers(std::vector<app::CommandHandler>& handlers);

    // The clock answer (0x7B) in the receive buffer: year, month, day, time and weekday into
    // the clock group, "读实时时钟成功！" in the status line. A reply too short is ignored.
    void ShowAnswer();

  private:
    void Read();
    void WriteFromFields();
    void SetToPcTime();
    void PcTimeIntoProduction();

    app::MainContext& context_;
};

}  // namespace module
