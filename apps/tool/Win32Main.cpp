// raz6100set.exe and raz6100set-factory.exe with the Win32 view: the user or the factory
// edition.

#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "apps/tool/Edition.h"
#include "apps/tool/ToolProgram.h"
#include "win32view/Text.h"
#include "win32view/TrafficMonitorWindow.h"
#include "win32view/Win32Host.h"

namespace {

class Win32ToolView final : public tool::ToolView {
  public:
    explicit Win32ToolView(bool headless) : host_(headless) {}

    kit::Host& host() override { return host_; }
    kit::Answers& answers() override { return host_.answers(); }
    void SetInteractive(bool interactive) override { host_.SetInteractive(interactive); }
    void EndModalDialogs() override { host_.EndModalDialogs(); }
    void AttachTrafficMonitor(devlink::TrafficRecord& traffic) override {
        host_.SetViewCreated([this, &traffic](kit::Dialog&, win32view::DialogWindow& window) {
            if (monitor_) return;  // the first window is the main window
            monitor_ = std::make_unique<win32view::TrafficMonitorWindow>(traffic, window.Handle());
            host_.SetKeyFilter([this](const MSG& message) { return monitor_->OfferKey(message); });
        });
    }

  private:
    win32view::Win32Host host_;
    std::unique_ptr<win32view::TrafficMonitorWindow> monitor_;
};

// A program of the window subsystem has no console: when started from one, its output goes
// there (--help, --version, --list-ports, a script's lines), unless it is redirected already.
void UseParentConsole() {
    if (GetStdHandle(STD_OUTPUT_HANDLE) != nullptr) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    FILE* stream = nullptr;
    freopen_s(&stream, "CONOUT$", "w", stdout);
    freopen_s(&stream, "CONOUT$", "w", stderr);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    UseParentConsole();
    std::vector<std::string> texts;
    for (int i = 1; i < argc; ++i) texts.push_back(win32view::Utf8(argv[i]));
    const std::vector<std::string_view> arguments(texts.begin(), texts.end());
    return tool::RunToolProgram(arguments, tool::kEdition, [](bool headless) {
        return std::make_unique<Win32ToolView>(headless);
    });
}
