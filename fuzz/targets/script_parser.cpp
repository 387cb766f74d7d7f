// The script parser: the input is a script's text.

#include <cstdint>
#include <string_view>

#include "script/ScriptParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const script::ParseResult result =
        script::ParseScript(std::string_view(reinterpret_cast<const char*>(data), size));
    if (result.errorLine == 0 && !result.error.empty()) __builtin_trap();
    return 0;
}
