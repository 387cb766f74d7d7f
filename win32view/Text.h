#pragma once
// UTF-8 inside the program, UTF-16 at the system's boundary.

#include <string>
#include <string_view>

namespace win32view {

std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

}  // namespace win32view
