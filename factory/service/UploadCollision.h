#pragma once
// A second unit uploaded under a device number the store holds another unit's record for: the
// event that keeps what the second unit sent, since its record cannot be stored.

#include "factory/service/FactoryService.h"

namespace factory {

// True when two upload records describe the same unit: equal after their header (employee
// number, device number and upload time, up to the first group break), which differs with
// every upload.
bool SameUnitRecord(const std::string& stored, const std::string& uploaded);

// The collision of `upload` with the record `held` (time and station of the stored one); the
// event's time is the upload's.
UnitEvent CollisionEvent(const ParameterUpload& upload, const StoredRecord& held);

// "YYYY/MM/DD hh:mm:ss" as an event time, "YYYY-MM-DD hh:mm:ss.000".
std::string EventTimeOfUpload(const std::string& uploadTime);

}  // namespace factory
