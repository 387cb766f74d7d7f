/*
 * Decides whether two records under one device number come from the same unit, and builds the
 * event that preserves the second when they do not.
 */
#include "factory/service/UploadCollision.h"

#include <algorithm>
#include <string_view>

#include "platform/CodePage936.h"

namespace factory {

namespace {

constexpr std::string_view kGroupBreak = "~\r\n";

std::string_view Body(std::string_view record) {
    const std::size_t end = record.find(kGroupBreak);
    // Only the first break ends the header; later ones stay in the comparison. A record without a
    // break is compared whole.
    return end == std::string_view::npos ? record : record.substr(end + kGroupBreak.size());
}

}  // namespace

bool SameUnitRecord(const std::string& stored, const std::string& uploaded) {
    return Body(stored) == Body(uploaded);
}

std::string EventTimeOfUpload(const std::string& uploadTime) {
    std::string time = uploadTime;
    std::replace(time.begin(), time.end(), '/', '-');
    // "2024/03/07 09:05:02" becomes "2024-03-07 09:05:02.000".
    return time + ".000";
}

UnitEvent CollisionEvent(const ParameterUpload& upload, const StoredRecord& held) {
    // The record is converted because an event's detail is UTF-8.
    return {upload.deviceNumber,
            EventTimeOfUpload(upload.uploadTime),
            upload.station,
            upload.employeeNumber,
            "upload",
            "collision",
            "the store holds a different record for this device number (uploaded " +
                held.uploadTime + " at station " + held.station + "); the record not stored:\n" +
                platform::GbkToUtf8(upload.record)};
}

}  // namespace factory
