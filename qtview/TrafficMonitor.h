#pragma once
// The traffic monitor: a window showing the traffic record live as a table, with a filter by
// function and direction, pause, clear and save to a text file. It never touches the line:
// new items reach it through the record's listener and are shown in batches on the
// user-interface thread.

#include <QWidget>

#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "link/TrafficFilter.h"
#include "link/TrafficRecord.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;

namespace qtview {

class TrafficMonitor final : public QWidget {
  public:
    // `record` must outlive the window.
    explicit TrafficMonitor(devlink::TrafficRecord& record, QWidget* parent = nullptr);
    ~TrafficMonitor() override;

    TrafficMonitor(const TrafficMonitor&) = delete;
    TrafficMonitor& operator=(const TrafficMonitor&) = delete;

    // The lines the table shows, as saved (one item a line); false when the file cannot be
    // written.
    bool SaveTo(const std::string& utf8Path) const;
    int RowCount() const;
    // The function filter: a code, or nullopt for every function (and events).
    void SetFunctionFilter(std::optional<std::uint8_t> function);
    void SetDirectionFilter(std::optional<devlink::TrafficDirection> direction);
    void SetPaused(bool paused);
    // Shows what arrived since the last batch now (the monitor does so on its own every
    // 100 ms).
    void Flush();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void AppendRow(const devlink::TrafficEntry& entry);
    void Rebuild();
    void ClearRecord();
    void AskAndSave();
    void TrimRows();

    devlink::TrafficRecord& record_;
    int listenerId_ = 0;
    std::mutex pendingMutex_;  // the record may be fed from another thread
    std::vector<devlink::TrafficEntry> pending_;
    std::deque<devlink::TrafficEntry> shown_;  // what the table rows hold, oldest first
    devlink::TrafficFilter filter_;
    bool paused_ = false;

    QComboBox* functionBox_;
    QComboBox* directionBox_;
    QPushButton* pauseButton_;
    QTableWidget* table_;
    QLabel* countLabel_;
    QTimer* batchTimer_;
};

// The key that opens the monitor from the main window.
inline constexpr const char* kTrafficMonitorKey = "Ctrl+Shift+M";

// Gives `mainView` a monitor of `record` as a window of its own (closed with it) and the key
// kTrafficMonitorKey that shows it; the main window's controls stay as they are. Returns the
// monitor, hidden.
TrafficMonitor* AttachTrafficMonitor(QWidget& mainView, devlink::TrafficRecord& record);

}  // namespace qtview
