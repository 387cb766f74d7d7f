#pragma once
// The traffic monitor on Windows: a window owned by the main window with the traffic record
// as a list view, one row per item, newest at the bottom, shown by Ctrl+Shift+M. New items
// reach it through the record's listener (from any thread) and are shown in batches on the
// user-interface thread.

#include <windows.h>

#include <mutex>
#include <vector>

#include "link/TrafficRecord.h"

namespace win32view {

class TrafficMonitorWindow {
  public:
    // `record` must outlive the window; `owner` is the main window.
    TrafficMonitorWindow(devlink::TrafficRecord& record, HWND owner);
    ~TrafficMonitorWindow();
    TrafficMonitorWindow(const TrafficMonitorWindow&) = delete;
    TrafficMonitorWindow& operator=(const TrafficMonitorWindow&) = delete;

    // Shows the window for Ctrl+Shift+M; true when `message` was that key.
    bool OfferKey(const MSG& message);
    void Show();
    // Shows what arrived since the last batch now (the window does so on its own).
    void Flush();
    int RowCount() const;

  private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l);
    void AppendRow(const devlink::TrafficEntry& entry);

    devlink::TrafficRecord& record_;
    int listenerId_ = 0;
    HWND window_ = nullptr;
    HWND list_ = nullptr;
    std::mutex pendingMutex_;  // the record may be fed from another thread
    std::vector<devlink::TrafficEntry> pending_;
};

}  // namespace win32view
