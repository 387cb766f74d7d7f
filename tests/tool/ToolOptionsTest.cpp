#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "apps/tool/ToolOptions.h"

namespace {

using Args = std::vector<std::string_view>;

TEST(ToolOptions, OptionsComeFirstAndTheRestIsTheOrderText) {
    const tool::ToolOptions o =
        tool::ParseToolOptions(Args{"--simulate", "--diagnostic", "Bin版本号€V1001|a", "b"});
    EXPECT_TRUE(o.simulate);
    EXPECT_TRUE(o.diagnostic);
    EXPECT_EQ(o.orderText, "Bin版本号€V1001|a b");
    EXPECT_TRUE(o.error.empty());

    // After the order text has started, "--" belongs to it.
    const tool::ToolOptions later = tool::ParseToolOptions(Args{"x", "--simulate"});
    EXPECT_FALSE(later.simulate);
    EXPECT_EQ(later.orderText, "x --simulate");
}

TEST(ToolOptions, UnknownOptionsAreRefused) {
    const tool::ToolOptions o = tool::ParseToolOptions(Args{"--simulat"});
    EXPECT_NE(o.error.find("--simulat"), std::string::npos);
    EXPECT_EQ(tool::ParseToolOptions(Args{"--help"}).action, tool::ToolAction::Help);
    EXPECT_EQ(tool::ParseToolOptions(Args{"--version"}).action, tool::ToolAction::Version);
}

TEST(ToolOptions, AnOrderTextInCodePage936BecomesUtf8) {
    // "版本" in code page 936, then the separator byte 0x80.
    const std::string gbk = "\xB0\xE6\xB1\xBE\x80V1";
    const tool::ToolOptions o = tool::ParseToolOptions(Args{gbk});
    EXPECT_EQ(o.orderText, "版本€V1");
}

}  // namespace
