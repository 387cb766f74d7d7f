#pragma once
// The application object: takes the command line into the order record and runs the main
// window modally; when the window closes the program ends.

#include <string>

#include "app/AppSettings.h"
#include "app/MainWindow.h"
#include "kit/Host.h"

namespace app {

// A sample order text in the command-line order format, used instead of the command line in
// diagnostic mode (0x80, written here as U+20AC, separates name and value). Its first item
// puts the employee number at bytes 5 to 17, where the upload's header takes it from.
constexpr const char* kDiagnosticOrderText =
    "工号€E202600100001|~Bin文件名称€RAZ6100.BIN|Bin版本号€V1001|Boot版本号€1.2|部门编号€1|"
    "0号串口波特率€9600 bps|0号串口数据位€8位|0号串口停止位€1位|0路AQ通道类型€电流输出";

// Shown when the system's socket service cannot be started; the program then ends.
constexpr const char* kSocketStartFailed = "网络套接字初始化失败，程序无法运行！";

class CRAZ6100SETApp {
  public:
    CRAZ6100SETApp(kit::Host& host, bool userEdition, bool diagnosticMode);

    AppSettings& settings() { return settings_; }
    OrderContext& order() { return order_; }

    // Starts the sockets, takes `commandLine` (the text after the program name), runs the main
    // window until it closes, and returns the window's result.
    int Run(const std::string& commandLine, MainWindowServices services);

  private:
    kit::Host& host_;
    AppSettings settings_;
    OrderContext order_;
};

}  // namespace app
