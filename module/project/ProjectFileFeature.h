#pragma once
// The project file ("工程文件"): button 1122 "保存参数" saves the module's parameters to a
// text file named after its device number, button 1389 "上传参数" uploads the same record to the
// factory database, button 1150 "导入参数" imports a project or description file into the
// window. Imported values are only shown; they reach the module
// when the user writes them.
//
// Saving first runs the parameter block's read-back, which reads the calibration points of
// both analogue modes from the module; at its second step the read-back calls this feature's
// file writer or the upload (the engine's readBackRecord hook).

#include <vector>

#include "app/Feature.h"
#include "app/MainContext.h"

namespace module {

constexpr const char* kProjectFileFilter = "工程文件 (*.txt)|*.txt||";
constexpr const char* kImportFilter = "描述文件(*.txt)|*.txt||";
constexpr const char* kDeviceNumberQuestion = "\"设备序号\" 错误，是否继续保存？";
constexpr const char* kCreateFailedText = "创建文件失败！";
constexpr const char* kSavedText = "保存参数成功！";
constexpr const char* kSaveFailedText = "保存参数失败！";
constexpr const char* kImportFailedText = "导入镜像失败!";

class ProjectFileFeature final : public app::Feature {
  public:
    // Serves the engine's readBackRecord and requestFailed hooks; `context` must outlive this
    // object.
    explicit ProjectFileFeature(app::MainContext& context);

    std::vector<app::CommandHandler> Handlers() override;

  private:
    void OnSave();
    bool StartReadBack();
    void OnImport();
    void OnUpload();
    void WriteProjectFile();

    app::MainContext& context_;
};

}  // namespace module
