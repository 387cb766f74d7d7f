#pragma once
// The traffic monitor on Windows: a window owned by the main window with the traffic record
// as a list view, one row per item, newest at the bottom, shown by Ctrl+Shift+M, with a filter
// by function and direction, pause and save to a text file. New items reach it through the
// record's listener (from any thread) and are shown in batches on the user-interface thread.

#include <windows.h>

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "link/TrafficFilter.h"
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
    // The function filter: a code, or nullopt for every function (and events).
    void SetFunctionFilter(std::optional<std::uint8_t> function);
    void SetDirectionFilter(std::optional<devlink::TrafficDirection> direction);
    void SetPaused(bool paused);
    // The lines the list shows, as saved (one item a line); false when the file cannot be
    // written.
    bool SaveTo(const std::string& utf8Path) const;

  private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l);
    void CreateBar();
    void Layout(int width, int height);
    void OnCommand(int id, unsigned code);
    void AppendRow(const devlink::TrafficEntry& entry);
    void Rebuild();
    void TrimRows();
    void AskAndSave();

    devlink::TrafficRecord& record_;
    int listenerId_ = 0;
    HWND window_ = nullptr;
    HWND list_ = nullptr;
    HWND functionBox_ = nullptr;
    HWND directionBox_ = nullptr;
    HWND countLabel_ = nullptr;
    HWND pauseButton_ = nullptr;
    std::vector<HWND> barWindows_;  // left to right
    std::mutex pendingMutex_;       // the record may be fed from another thread
    std::vector<devlink::TrafficEntry> pending_;
    std::deque<devlink::TrafficEntry> shown_;  // what the list rows hold, oldest first
    devlink::TrafficFilter filter_;
    bool paused_ = false;
};

}  // namespace win32view
