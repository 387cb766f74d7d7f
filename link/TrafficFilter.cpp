/*
 * Selects record items for display and writes chosen ones to a text file.
 */
#include "link/TrafficFilter.h"

#include <cstdio>

#include "link/FrameDecoding.h"
#include "platform/File.h"

namespace devlink {

bool TrafficFilter::Matches(const TrafficEntry& entry) const {
    if (direction && entry.direction != *direction) return false;
    return !function || FrameFunction(entry.bytes) == function;
}

bool SaveTrafficLines(const std::string& utf8Path, const std::vector<TrafficEntry>& entries) {
    std::FILE* file = platform::OpenFile(utf8Path, "wb");
    if (file == nullptr) return false;
    bool written = true;
    for (const TrafficEntry& entry : entries) {
        const std::string line = FormatTrafficLine(entry) + "\n";
        written = written && std::fwrite(line.data(), 1, line.size(), file) == line.size();
    }
    // Closing flushes buffered output, so its failure counts too. It stands first in the condition
    // so that the file is closed even after a failed write.
    return std::fclose(file) == 0 && written;
}

}  // namespace devlink
