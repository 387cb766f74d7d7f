// The tool's command line: the input is its arguments, each ended by a zero byte.

#include <cstdint>
#include <string_view>
#include <vector>

#include "apps/tool/ToolOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> arguments;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\0', start), text.size());
        arguments.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    const tool::ToolOptions options = tool::ParseToolOptions(arguments);
    tool::ToolHelpText(arguments.empty() ? std::string_view{} : arguments.front());
    (void)options;
    return 0;
}
