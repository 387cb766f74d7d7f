// raz6100set and raz6100set-factory with the Qt view: the user or the factory edition.

#include <QApplication>

#include <memory>
#include <string_view>
#include <vector>

#include "apps/tool/Edition.h"
#include "apps/tool/ToolProgram.h"
#include "qtview/DialogView.h"
#include "qtview/QtHost.h"
#include "qtview/RuntimeDirectory.h"
#include "qtview/TrafficMonitor.h"

namespace {

// Owns the Qt application and the host for as long as the tool uses the view; apart from the
// monitor set-up, calls pass straight to host_.
class QtToolView final : public tool::ToolView {
  public:
    QtToolView(int& argc, char** argv, bool headless)
        : application_(Prepare(argc, headless), argv) {}

    kit::Host& host() override { return host_; }
    kit::Answers& answers() override { return host_.answers(); }
    void SetInteractive(bool interactive) override { host_.SetInteractive(interactive); }
    void EndModalDialogs() override { host_.EndModalDialogs(); }
    void AttachTrafficMonitor(devlink::TrafficRecord& traffic) override {
        host_.SetViewCreated(
            [&traffic, attached = false](kit::Dialog&, qtview::DialogView& view) mutable {
                // The flag lives in the closure, so only the first view reported gets the monitor.
                // The traffic record is held by reference and must stay alive as long as the
                // callback.
                if (attached) return;
                attached = true;
                qtview::AttachTrafficMonitor(view, traffic);
            });
    }

  private:
    // Headless runs use Qt's offscreen platform unless one is chosen; the runtime directory
    // Qt wants exists before the application starts.
    static int& Prepare(int& argc, bool headless) {
        if (headless && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        qtview::EnsureRuntimeDirectory();
        return argc;
    }

    // Declared before host_, so Prepare and QApplication run before the host is built, and the
    // host is destroyed first. QApplication keeps a reference to argc, which must outlive this
    // object.
    QApplication application_;
    qtview::QtHost host_;
};

}  // namespace

int main(int argc, char** argv) {
    // Taken before QApplication exists, because its constructor can remove the options it
    // recognises from argv.
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    return tool::RunToolProgram(arguments, tool::kEdition, [&argc, argv](bool headless) {
        return std::make_unique<QtToolView>(argc, argv, headless);
    });
}
