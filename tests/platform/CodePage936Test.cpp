/*
 * Checks the conversion between UTF-8 and code page 936 with fixed byte strings in both
 * directions. Valid text must survive both ways, while bad input must give a replacement mark and
 * let the conversion carry on. Further tests cut a view short inside a character and convert a
 * long text there and back.
 */
#include "platform/CodePage936.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Byte strings are written out from the code page's table, not produced by the code under test.
struct TextPair {
    const char* name;
    std::string_view utf8;
    std::string_view gbk;
};

const TextPair kRoundTrips[] = {
    {"empty", "", ""},
    {"ASCII passes unchanged", "COM3 9600,N,8,1", "COM3 9600,N,8,1"},
    {"open failure message", "打开串口失败！",
     "\xB4\xF2\xBF\xAA\xB4\xAE\xBF\xDA\xCA\xA7\xB0\xDC\xA3\xA1"},
    {"read success message", "读模块参数成功！",
     "\xB6\xC1\xC4\xA3\xBF\xE9\xB2\xCE\xCA\xFD\xB3\xC9\xB9\xA6\xA3\xA1"},
    {"mixed with ASCII", "COM3中文", "COM3\xD6\xD0\xCE\xC4"},
    {"separator byte is the euro sign", "a€b",
     "a\x80"
     "b"},
};

TEST(CodePage936, ConvertsBothWays) {
    for (const TextPair& pair : kRoundTrips) {
        SCOPED_TRACE(pair.name);
        EXPECT_EQ(Utf8ToGbk(pair.utf8), pair.gbk);
        EXPECT_EQ(GbkToUtf8(pair.gbk), pair.utf8);
    }
}

// 0x81 opens a two-byte character, but 0x20 and 0x7F cannot end one. Only the lead byte becomes
// U+FFFD (EF BF BD); the second byte is then decoded by itself, so 81 7F gives EF BF BD 7F.
const TextPair kInvalidCodePageInput[] = {
    {"lead byte with an invalid trail byte", "\xEF\xBF\xBD A",
     "\x81\x20"
     "A"},
    {"lead byte cut off by the end", "AB\xEF\xBF\xBD", "AB\xB4"},
    {"lead byte followed by DEL", "\xEF\xBF\xBD\x7F", "\x81\x7F"},
};

TEST(CodePage936, InvalidBytesDecodeToReplacementCharacter) {
    for (const TextPair& pair : kInvalidCodePageInput) {
        SCOPED_TRACE(pair.name);
        EXPECT_EQ(GbkToUtf8(pair.gbk), pair.utf8);
    }
}

// A broken sequence gives one question mark, not one per byte: E4 B8 lacks its third byte and
// becomes a single "?". In E4 41 the A is no continuation byte, so it must not be swallowed.
const TextPair kUnmappableText[] = {
    {"character outside the code page",
     "a\xE0\xB8\x81"
     "b",
     "a?b"},
    {"stray byte",
     "a\xFF"
     "b",
     "a?b"},
    {"sequence cut off by the end", "\xE4\xB8", "?"},
    {"broken sequence keeps the next character",
     "\xE4"
     "A",
     "?A"},
};

TEST(CodePage936, UnmappableTextEncodesToQuestionMark) {
    for (const TextPair& pair : kUnmappableText) {
        SCOPED_TRACE(pair.name);
        EXPECT_EQ(Utf8ToGbk(pair.utf8), pair.gbk);
    }
}

TEST(CodePage936, StopsAtTheEndOfTheView) {
    const std::string gbk = "\xD6\xD0\xCE\xC4";  // 中文
    // The view ends after CE, a lead byte, but the string behind it still holds C4. A decoder
    // reading past the view would produce 文 instead of U+FFFD.
    EXPECT_EQ(GbkToUtf8(std::string_view(gbk).substr(0, 3)), "中\xEF\xBF\xBD");

    const std::string utf8 = "中文";
    // Both characters take three bytes in UTF-8, so four bytes hold 中 and only the first byte of
    // 文.
    EXPECT_EQ(Utf8ToGbk(std::string_view(utf8).substr(0, 4)), "\xD6\xD0?");
}

TEST(CodePage936, LongTextSurvivesTheRoundTrip) {
    std::string utf8;
    // Each pass adds 28 bytes of UTF-8, or 18 in the code page, where the euro sign takes one
    // byte: 5600 and 3600 bytes in all.
    for (int i = 0; i < 200; ++i) {
        utf8 += "恢复默认参数成功€;";
    }
    EXPECT_EQ(GbkToUtf8(Utf8ToGbk(utf8)), utf8);
}

}  // namespace
}  // namespace platform
