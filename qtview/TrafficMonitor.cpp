/*
 * Shows a traffic record as a live, filtered table. The record's listener only queues copies in
 * pending_ under a mutex; a timer on the widget's thread has Flush move them into rows in batches.
 * Whatever Flush drops while the window is hidden or paused comes back through Rebuild, which
 * fills the table from the record's snapshot. shown_ holds the entry of each row in the same
 * order, so rows and entries must be added and removed together.
 */
#include "qtview/TrafficMonitor.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "link/FrameDecoding.h"
#include "link/Frames.h"

namespace qtview {
namespace {

constexpr int kBatchMs = 100;
// The order is shared by the header labels, the width samples and the cells in AppendRow. kBytes
// must stay last, because the width loop stops before it and the last section stretches; kColumns
// is the count.
enum Column { kTime, kGap, kLink, kDirection, kTag, kCrc, kDecoding, kBytes, kColumns };

// Widths from samples of each column's widest usual text; the bytes take what is left.
const char* const kColumnSamples[kColumns] = {
    "00000.000000",
    "0000.000 ms",
    "COM99 115200",
    "方向",
    "00000",
    "CRC",
    "0x96 write hardware version and device number answer, address 255",
    ""};

// Microseconds as seconds with all six decimals: 1234567 gives 1.234567.
QString Seconds(std::int64_t us) {
    return QString::number(static_cast<double>(us) / 1e6, 'f', 6);
}

// A negative gap leaves the cell empty; 1500 microseconds give 1.500 ms.
QString Gap(std::int64_t us) {
    return us < 0 ? QString() : QString::number(static_cast<double>(us) / 1e3, 'f', 3) + " ms";
}

QString Hex(const std::vector<std::uint8_t>& bytes) {
    return QString::fromStdString(devlink::HexText(bytes)).trimmed();
}

}  // namespace

TrafficMonitor::TrafficMonitor(devlink::TrafficRecord& record, QWidget* parent)
    : QWidget(parent, Qt::Window),
      record_(record),
      functionBox_(new QComboBox(this)),
      directionBox_(new QComboBox(this)),
      pauseButton_(new QPushButton("暂停", this)),
      table_(new QTableWidget(0, kColumns, this)),
      countLabel_(new QLabel(this)),
      batchTimer_(new QTimer(this)) {
    setWindowTitle("通信监视");
    // The item data of -1 stands for no filter; the handlers below turn negative data into an
    // empty optional.
    functionBox_->addItem("全部功能", -1);
    for (const devlink::KnownFunction& known : devlink::KnownFunctions()) {
        functionBox_->addItem(
            QString::asprintf("0x%02X ", known.code) + QString::fromUtf8(known.name), known.code);
    }
    directionBox_->addItem("全部方向", -1);
    directionBox_->addItem("发送", static_cast<int>(devlink::TrafficDirection::Sent));
    directionBox_->addItem("接收", static_cast<int>(devlink::TrafficDirection::Received));
    directionBox_->addItem("事件", static_cast<int>(devlink::TrafficDirection::Event));
    auto* clearButton = new QPushButton("清除", this);
    auto* saveButton = new QPushButton("保存…", this);
    pauseButton_->setCheckable(true);

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel("功能:", this));
    bar->addWidget(functionBox_);
    bar->addWidget(new QLabel("方向:", this));
    bar->addWidget(directionBox_);
    bar->addStretch();
    bar->addWidget(countLabel_);
    bar->addWidget(pauseButton_);
    bar->addWidget(clearButton);
    bar->addWidget(saveButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(table_);

    table_->setHorizontalHeaderLabels(
        {"时间 (s)", "间隔", "线路", "方向", "标签", "CRC", "解码", "字节"});
    const QFontMetrics metrics(table_->font());
    for (int column = 0; column < kBytes; ++column) {
        table_->setColumnWidth(column, metrics.horizontalAdvance(kColumnSamples[column]) + 16);
    }
    table_->verticalHeader()->setDefaultSectionSize(metrics.height() + 6);
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setWordWrap(false);
    resize(1280, 520);

    // Connected only after the boxes are filled: adding the first item changes the current index,
    // which would otherwise set a filter and rebuild the table during its setup.
    connect(functionBox_, &QComboBox::currentIndexChanged, this, [this] {
        const int code = functionBox_->currentData().toInt();
        SetFunctionFilter(code < 0 ? std::nullopt
                                   : std::optional<std::uint8_t>(static_cast<std::uint8_t>(code)));
    });
    connect(directionBox_, &QComboBox::currentIndexChanged, this, [this] {
        const int direction = directionBox_->currentData().toInt();
        SetDirectionFilter(direction < 0
                               ? std::nullopt
                               : std::optional(static_cast<devlink::TrafficDirection>(direction)));
    });
    connect(pauseButton_, &QPushButton::toggled, this, [this](bool on) { SetPaused(on); });
    connect(clearButton, &QPushButton::clicked, this, [this] { ClearRecord(); });
    connect(saveButton, &QPushButton::clicked, this, [this] { AskAndSave(); });
    connect(batchTimer_, &QTimer::timeout, this, [this] { Flush(); });

    // The listener touches no widget, only the queue under its lock, so it can be called from a
    // thread other than the window's.
    listenerId_ = record_.AddListener([this](const devlink::TrafficEntry& entry) {
        const std::lock_guard lock(pendingMutex_);
        pending_.push_back(entry);
    });
    batchTimer_->start(kBatchMs);
    Rebuild();
}

TrafficMonitor::~TrafficMonitor() {
    // The listener captures this, so it must be gone before the members it writes to are
    // destroyed.
    record_.RemoveListener(listenerId_);
}

void TrafficMonitor::showEvent(QShowEvent* event) {
    // Flush drops its batches while the window is hidden, so the rows are out of date when it is
    // shown.
    Rebuild();
    QWidget::showEvent(event);
}

void TrafficMonitor::Flush() {
    std::vector<devlink::TrafficEntry> arrived;
    {
        const std::lock_guard lock(pendingMutex_);
        // Swapping keeps the lock short, as rows are made without it. It also empties the queue
        // when the batch is then dropped, so the queue does not grow behind a hidden or paused
        // window.
        arrived.swap(pending_);
    }
    // Hidden or paused, the table is rebuilt from the record when it is looked at again.
    if (paused_ || !isVisible()) return;
    std::erase_if(arrived,
                  [this](const devlink::TrafficEntry& entry) { return !filter_.Matches(entry); });
    // Rows the trimming would take away again at once are not made at all.
    const std::size_t kept = std::min(arrived.size(), record_.Capacity());
    // Takes the newest entries: with 1500 matching and a capacity of 1000, it starts at index 500.
    for (auto entry = arrived.end() - static_cast<long>(kept); entry != arrived.end(); ++entry) {
        AppendRow(*entry);
    }
    // Until this call the table may hold more rows than the record's capacity.
    TrimRows();
    if (!arrived.empty()) table_->scrollToBottom();
}

// Adds one row and its entry in shown_. It neither filters nor trims, so callers check the filter
// first and call TrimRows after the last row.
void TrafficMonitor::AppendRow(const devlink::TrafficEntry& entry) {
    const int row = table_->rowCount();
    table_->insertRow(row);
    const QString cells[kColumns] = {
        Seconds(entry.timeUs),
        Gap(entry.gapUs),
        QString::fromStdString(devlink::LineText(entry)),
        devlink::DirectionText(entry.direction),
        QString::number(entry.tag),
        QString::fromUtf8(devlink::CrcText(entry.crc)).mid(4).trimmed(),
        QString::fromStdString(entry.decoding),
        Hex(entry.bytes),
    };
    for (int column = 0; column < kColumns; ++column) {
        table_->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    shown_.push_back(entry);
}

// The table holds no more than the record does. The oldest rows go in one removal per batch,
// not one per item: each removal at the front of the table moves every row after it.
void TrafficMonitor::TrimRows() {
    const auto capacity = record_.Capacity();
    if (shown_.size() > capacity) {
        // With 1030 rows and a capacity of 1000, the first 30 go from the table and the same 30
        // from shown_.
        const std::size_t excess = shown_.size() - capacity;
        table_->model()->removeRows(0, static_cast<int>(excess));
        shown_.erase(shown_.begin(), shown_.begin() + static_cast<long>(excess));
    }
    countLabel_->setText(QString::number(shown_.size()) + " 行");
}

void TrafficMonitor::Rebuild() {
    {
        const std::lock_guard lock(pendingMutex_);
        // The rows come from the record's snapshot, so waiting entries are dropped here instead of
        // being left for a later Flush.
        pending_.clear();
    }
    table_->setRowCount(0);
    shown_.clear();
    for (const devlink::TrafficEntry& entry : record_.Snapshot()) {
        if (filter_.Matches(entry)) AppendRow(entry);
    }
    TrimRows();
    table_->scrollToBottom();
}

// Rebuilds because entries the old filter rejected have no rows to bring back. This happens even
// while paused, so entries recorded since the pause appear as well.
void TrafficMonitor::SetFunctionFilter(std::optional<std::uint8_t> function) {
    filter_.function = function;
    Rebuild();
}

void TrafficMonitor::SetDirectionFilter(std::optional<devlink::TrafficDirection> direction) {
    filter_.direction = direction;
    Rebuild();
}

void TrafficMonitor::SetPaused(bool paused) {
    paused_ = paused;
    // Keeps the button right when called from code. toggled is emitted only on a change, so the
    // call it makes back into this method goes no deeper.
    pauseButton_->setChecked(paused);
    pauseButton_->setText(paused ? "继续" : "暂停");
    // Fetches what Flush dropped during the pause.
    if (!paused) Rebuild();
}

// Empties the shared record itself, not just this window's table.
void TrafficMonitor::ClearRecord() {
    record_.Clear();
    Rebuild();
}

int TrafficMonitor::RowCount() const {
    return table_->rowCount();
}

// Writes the entries now in the table, so the filter, the trimming and a pause all limit what is
// saved.
bool TrafficMonitor::SaveTo(const std::string& utf8Path) const {
    return devlink::SaveTrafficLines(utf8Path, {shown_.begin(), shown_.end()});
}

void TrafficMonitor::AskAndSave() {
    const QString path = QFileDialog::getSaveFileName(this, "保存通信记录", "traffic.txt",
                                                      "文本文件 (*.txt);;所有文件 (*)");
    if (path.isEmpty()) return;
    if (!SaveTo(path.toStdString())) {
        countLabel_->setText("无法写入 " + path);
    }
}

TrafficMonitor* AttachTrafficMonitor(QWidget& mainView, devlink::TrafficRecord& record) {
    // A child window of the main window stays usable while the main window runs modally.
    auto* monitor = new TrafficMonitor(record, &mainView);
    auto* shortcut = new QShortcut(QKeySequence(kTrafficMonitorKey), &mainView);
    // The monitor is the context of the connection, so the shortcut stops calling it once it is
    // destroyed. For a window already open, show changes nothing and the other two calls bring it
    // to the front.
    QObject::connect(shortcut, &QShortcut::activated, monitor, [monitor] {
        monitor->show();
        monitor->raise();
        monitor->activateWindow();
    });
    return monitor;
}

}  // namespace qtview
