#pragma once
// The factory edition's main window with a simulated module, for saving and importing
// project files.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/module/parameters/ParameterFixture.h"
#include "tests/support/TempPath.h"

namespace projecttest {

class ProjectFixture : public paramtest::ParameterFixture {
  protected:
    void TearDown() override { std::filesystem::remove(file); }

    // "保存参数" with the save dialog answered by `path` (cancelled when empty), run until the
    // read-back has ended.
    void Save(std::optional<std::string> path) {
        host.answers().PushFile(std::move(path));
        Click(app::id::kSaveParameters);
        host.Advance(3000);
    }

    std::string FileBytes() const {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::filesystem::path file = testsupport::TempPath("project.txt");
};

}  // namespace projecttest
