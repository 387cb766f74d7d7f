// The code page 936 converter both ways. The input is taken as code page 936 bytes and as
// UTF-8 text. Round trips where they are defined: bytes that decode without a replacement
// character encode back to themselves; UTF-8 text that encodes without a '?' for a character
// the code page lacks decodes back to itself.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/CodePage936.h"

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    const std::string utf8 = platform::GbkToUtf8(input);
    if (utf8.find(kReplacement) == std::string::npos && platform::Utf8ToGbk(utf8) != input) {
        __builtin_trap();
    }

    const std::string gbk = platform::Utf8ToGbk(input);
    const bool substituted = std::ranges::count(gbk, '?') != std::ranges::count(input, '?');
    if (!substituted && platform::GbkToUtf8(gbk) != input) __builtin_trap();
    return 0;
}
