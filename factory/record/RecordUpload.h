#pragma once
// The upload of the parameter record to the factory database ("上传参数").

#include "app/MainContext.h"

namespace factory {

constexpr const char* kUploadedText = "上传参数成功!";
constexpr const char* kUploadedBeforeText = "参数之前已经上传!";
constexpr const char* kNoUploadRightText = "没有上传参数权限!";
constexpr const char* kUploadFailedPrefix = "上传参数失败，无法使用工厂数据库：";
// Around the device number: the store holds another unit's, different record under it.
constexpr const char* kUploadCollisionPrefix = "参数未上传!数据库中设备编号";
constexpr const char* kUploadCollisionSuffix = "已有另一台模块的不同参数记录，请检查设备编号!";

// Ends the upload request, composes the upload record and, when the order's department is
// the one the settings allow, stores it off the window's thread, showing what happened once the
// store has answered: stored now, stored before (the same record), another unit's different
// record under the device number (the store keeps the collision as an event), no right to
// upload, or the database's failure.
// False only when the record cannot be composed (after showing why).
bool UploadRecord(app::MainContext& context);

}  // namespace factory
