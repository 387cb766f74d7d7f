/*
 * Follows a traffic record through a listener for as long as the object lives, writing each entry
 * to the file.
 */
#include "link/TrafficTrace.h"

#include "platform/File.h"

namespace devlink {

TrafficTrace::TrafficTrace(TrafficRecord& record, const std::string& utf8Path)
    : record_(record), file_(platform::OpenFile(utf8Path, "wb")) {
    if (file_ == nullptr) return;
    listenerId_ = record_.AddListener([file = file_](const TrafficEntry& entry) {
        const std::string line = FormatTrafficLine(entry) + "\n";
        std::fwrite(line.data(), 1, line.size(), file);
        std::fflush(file);
    });
}

TrafficTrace::~TrafficTrace() {
    if (file_ == nullptr) return;
    // Comes before the close, so that later items are not written to a closed file.
    record_.RemoveListener(listenerId_);
    std::fclose(file_);
}

}  // namespace devlink
