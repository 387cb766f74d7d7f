#pragma once
// The upload of the parameter record to the factory database ("上传参数").

#include "app/MainContext.h"

namespace factory {

constexpr const char* kUploadedText = "上传参数成功!";
constexpr const char* kUploadedBeforeText = "参数之前已经上传!";
constexpr const char* kNoUploadRightText = "没有上传参数权限!";
constexpr const char* kUploadFailedPrefix = "上传参数失败，无法使用工厂数据库：";

// Ends the upload request, composes the upload record and, when the order's department is
// the one the settings allow, stores it off the window's thread, showing what happened once the
// store has answered: stored now, stored before, no right to upload, or the database's failure.
// False only when the record cannot be composed (after showing why).
bool UploadRecord(app::MainContext& context);

}  // namespace factory
