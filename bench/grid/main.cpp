// How fast the property grid is ready and scrolls, painted by the Qt view offscreen:
//  1. the SM page (128 items) from the arrival of its 0xA4 reply to the end of the repaint,
//     through the real page, dialog and main window against a simulated module;
//  2. building and painting the 128 items on an empty grid (the page's opening);
//  3. scrolling a grid of 10,000 items by one page: the scroll and one repaint.
// Prints medians and 90th percentiles in milliseconds.

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/MainWindow.h"
#include "app/MainWindowIds.h"
#include "bench/Help.h"
#include "link/Frames.h"
#include "pages/property/PropertyDialogs.h"
#include "pages/property/PropertyPagesFeature.h"
#include "qtview/DialogView.h"
#include "qtview/QtHost.h"
#include "qtview/RuntimeDirectory.h"
#include "sim/LinkedPort.h"
#include "sim/Module.h"
#include "widgets/GridFormat.h"
#include "widgets/PropertyGrid.h"

namespace {

using Clock = std::chrono::steady_clock;
using widgets::Property::CPropertyGrid;

constexpr int kRuns = 200;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Counts the paint events of the widget it watches, so that a run that painted nothing shows.
class PaintCounter final : public QObject {
  public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int count = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};

void Report(const char* what, std::vector<double> samples, int paints) {
    std::sort(samples.begin(), samples.end());
    const double median = samples[samples.size() / 2];
    const double p90 = samples[samples.size() * 9 / 10];
    std::printf("%-44s median %7.3f ms   p90 %7.3f ms   (%zu runs, %d paints)\n", what, median, p90,
                samples.size(), paints);
}

double Timed(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return Ms(Clock::now() - start);
}

void SpinUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A 516-byte 0xA4 answer whose 128 values all differ from the previous run's.
std::vector<std::uint8_t> SmReply(int run) {
    std::vector<std::uint8_t> values(512, 0);
    for (std::size_t i = 0; i < 128; ++i) {
        const auto value = static_cast<std::uint32_t>(run * 1000 + static_cast<int>(i));
        for (std::size_t b = 0; b < 4; ++b) {
            values[4 * i + b] = static_cast<std::uint8_t>(value >> (8 * b));
        }
    }
    return devlink::BuildFrame(0x01, devlink::fn::kRetentionRead, values);
}

// 1 and 2: the SM page in its dialog, opened from the main window on a simulated module.
void MeasureSmPage(qtview::QtHost& host) {
    sim::Module module{sim::Model::RAZ6100, 1};
    sim::LinkedPort port{host, module, 9};
    app::AppSettings settings;
    app::OrderContext order;
    app::MainWindowServices services;
    services.port = &port;
    services.listPorts = [] { return std::vector<int>{9}; };
    services.settingsPath = "/nonexistent/VOD6100.spi";
    app::ZERO6100VOZUza window(host, settings, order, services);
    if (host.Show(window) == nullptr) return;
    SpinUntil([&] { return window.linkState().currentModule.has_value(); });
    host.PushModal([&](kit::Dialog& d) {
        auto& dialog = dynamic_cast<pages::Dialog::CPropertyHostDlg&>(d);
        qtview::DialogView* view = host.ViewOf(d);
        QWidget* gridView = view->Widget(pages::Dialog::property_id::kGrid);
        SpinUntil([view] {
            return view->windowHandle() != nullptr && view->windowHandle()->isExposed();
        });
        CPropertyGrid& grid = *dialog.Grid();
        SpinUntil([&] { return grid.ValueText(grid.FindItemByName("SMD256")) != ""; });
        PaintCounter paints(*gridView);
        std::vector<double> reply;
        for (int run = 0; run < kRuns; ++run) {
            const std::vector<std::uint8_t> frame = SmReply(run);
            reply.push_back(Timed([&] {
                d.SendMessage(pages::Dialog::WM_PROPERTY_REPLY,
                              reinterpret_cast<kit::WParam>(frame.data()),
                              static_cast<kit::LParam>(frame.size()));
                gridView->repaint();
            }));
        }
        Report("SM page: 0xA4 reply to repainted grid", reply, paints.count);
        paints.count = 0;
        std::vector<double> build;
        for (int run = 0; run < kRuns; ++run) {
            build.push_back(Timed([&] {
                grid.ResetContents();
                const int section = grid.AddSection("SM区信息");
                for (int i = 0; i < 128; ++i) {
                    grid.AddIntegerItem(section,
                                        widgets::Property::FormatInteger("SMD%d", 256 + 2 * i), 0);
                }
                gridView->repaint();
            }));
        }
        Report("SM page: build 128 items, lay out, paint", build, paints.count);
        d.UserCancel();
    });
    window.UserClick(pages::main_id::kRetentionPage);
    window.UserCancel();
}

kit::DialogTemplate BigGridTemplate() {
    kit::DialogTemplate t;
    t.caption = "10000";
    t.width = 314;
    t.height = 330;
    t.controls = {kit::MakeCustom(1360, CPropertyGrid::kClassName, {7, 7, 300, 300})};
    return t;
}

// 3: one page down through 10,000 items, 100 per section.
void MeasureScrolling(qtview::QtHost& host) {
    kit::Dialog dialog(host, BigGridTemplate());
    qtview::DialogView* view = host.Show(dialog);
    if (view == nullptr) return;
    auto grid = std::make_shared<CPropertyGrid>(dialog);
    dialog.AttachCustom(1360, grid);
    for (int s = 0; s < 100; ++s) {
        const int section = grid->AddSection(widgets::Property::FormatInteger("第%d组", s));
        for (int i = 0; i < 100; ++i) {
            grid->AddIntegerItem(section, widgets::Property::FormatInteger("项目%d", s * 100 + i),
                                 i);
        }
    }
    QWidget* gridView = view->Widget(1360);
    // Painting starts once the window is exposed, which the event loop tells it.
    SpinUntil(
        [view] { return view->windowHandle() != nullptr && view->windowHandle()->isExposed(); });
    gridView->repaint();
    PaintCounter paints(*gridView);
    std::vector<double> scroll;
    for (int run = 0; run < kRuns; ++run) {
        const auto& layout = grid->Layout();
        const int next = layout.FirstRow() + layout.PageRows() >= layout.MaxFirstRow()
                             ? 0
                             : layout.FirstRow() + layout.PageRows();
        scroll.push_back(Timed([&] {
            grid->ScrollTo(next);
            gridView->repaint();
        }));
    }
    Report("10,000 items: scroll one page and repaint", scroll, paints.count);
    dialog.EndDialog(kit::kIdCancel);
}

}  // namespace

constexpr std::string_view kUsage =
    "usage: raz_grid_bench\n"
    "  Times the property grid painted offscreen: the SM page from its reply to the end of the\n"
    "  repaint, building its 128 items, and scrolling 10,000 items by one page. No options.\n";

int main(int argc, char** argv) {
    if (bench::PrintedHelp(argc, argv, kUsage)) return 0;
    if (argc > 1) {
        std::fputs(kUsage.data(), stderr);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qtview::EnsureRuntimeDirectory();
    QApplication application(argc, argv);
    qtview::QtHost host;
    host.SetInteractive(false);
    MeasureSmPage(host);
    MeasureScrolling(host);
    return 0;
}
