#pragma once
// Parameter files (project files and description files): read whole, checked to be text in
// code page 936, and handed to the reader their content calls for.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "app/MainContext.h"

namespace factory {

// A project file is a few kilobytes; anything beyond this is not one.
constexpr std::size_t kParameterFileLimit = 1024 * 1024;

constexpr const char* kEmptyFileText = "文件无内容";
constexpr const char* kFileTooLargeText = "参数文件太大（最多1048576字节）";
constexpr const char* kNotTextFileText = "文件不是文本文件";
constexpr const char* kNotCodePage936Text = "文件不是GBK（代码页936）编码的文本，请先转换为GBK";

// The file's text in UTF-8, or the message that says why it cannot be read as a parameter
// file: empty, binary (NUL or control bytes), or not code page 936 (a byte-order mark,
// UTF-8 with non-ASCII characters, bytes the code page has no character for).
struct DecodedFile {
    std::optional<std::string> text;
    std::string refusal;
};
DecodedFile DecodeParameterFile(std::string_view bytes);

// Reads the file at `path` (UTF-8) and applies it: a text containing "设备序号" as a line text,
// any other as a description file; after a successful read the calibration points of the
// selected modes are shown (ShowAqPoints). When the file cannot be opened or decoded, shows
// why and returns false with nothing changed.
bool ImportParameterFile(app::MainContext& context, const std::string& path);

}  // namespace factory
