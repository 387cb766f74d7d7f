// The Windows conversion against the POSIX one, position by position: the table written by
// tests/platform/tools/CodePage936Table.cpp on Linux (scripts/test-windows names it in
// RAZ_CP936_TABLE) holds the POSIX converter's decoding and re-encoding of every two-byte
// position and of the byte 0x80.

#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/CodePage936.h"

namespace platform {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";
// 126 lead bytes times 190 trail bytes, and the single byte 0x80.
constexpr std::size_t kTablePositions = 126 * 190 + 1;

struct TableLine {
    std::string bytes;    // the position's bytes
    std::string utf8;     // the POSIX decoding
    std::string encoded;  // the POSIX encoding of that decoding
};

std::optional<std::string> FromHex(std::string_view hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        unsigned value = 0;
        const auto [end, error] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
        if (error != std::errc{} || end != hex.data() + i + 2) return std::nullopt;
        bytes += static_cast<char>(value);
    }
    if (hex.size() % 2 != 0) return std::nullopt;
    return bytes;
}

std::optional<TableLine> ParseLine(std::string_view line) {
    const std::size_t first = line.find(' ');
    const std::size_t last = line.rfind(' ');
    if (first == std::string_view::npos || last == first) return std::nullopt;
    auto bytes = FromHex(line.substr(0, first));
    auto encoded = FromHex(line.substr(last + 1));
    if (!bytes || !encoded) return std::nullopt;
    return TableLine{*bytes, std::string(line.substr(first + 1, last - first - 1)), *encoded};
}

std::vector<TableLine> ReadTable(const char* path) {
    std::vector<TableLine> table;
    std::ifstream file(path, std::ios::binary);
    std::string line;
    while (std::getline(file, line)) {
        if (auto parsed = ParseLine(line)) table.push_back(std::move(*parsed));
    }
    return table;
}

// The user-defined areas of the Windows table decode to the Private Use Area (U+E000-U+F8FF,
// EE 80 80 to EF A3 BF in UTF-8); the POSIX table leaves them out.
bool IsPrivateUseCharacter(std::string_view utf8) {
    if (utf8.size() != 3) return false;
    const auto lead = static_cast<unsigned char>(utf8[0]);
    const auto second = static_cast<unsigned char>(utf8[1]);
    return lead == 0xEE || (lead == 0xEF && second <= 0xA3);
}

std::string Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

TEST(CodePage936Table, WindowsConvertsEveryCharacterAsThePosixConverterDoes) {
    const char* path = std::getenv("RAZ_CP936_TABLE");
    if (path == nullptr) {
        GTEST_SKIP() << "RAZ_CP936_TABLE names no table; scripts/test-windows writes one";
    }
    const std::vector<TableLine> table = ReadTable(path);
    ASSERT_EQ(table.size(), kTablePositions) << "incomplete table " << path;

    std::vector<std::string> differences;
    std::size_t characters = 0;
    for (const TableLine& line : table) {
        const std::string decoded = GbkToUtf8(line.bytes);
        if (line.utf8.find(kReplacementCharacter) != std::string::npos) {
            if (!IsPrivateUseCharacter(decoded)) {
                differences.push_back(Hex(line.bytes) + ": outside the user-defined areas");
            }
            continue;
        }
        ++characters;
        const std::string encoded = Utf8ToGbk(line.utf8);
        if (decoded != line.utf8 || encoded != line.encoded) {
            differences.push_back(Hex(line.bytes) + ": decoded " + Hex(decoded) + ", encoded " +
                                  Hex(encoded));
        }
    }
    EXPECT_EQ(table.front().bytes, "\x80");
    EXPECT_EQ(table.front().utf8, "€");
    EXPECT_GT(characters, 20000U);
    EXPECT_TRUE(differences.empty())
        << differences.size() << " differences, the first: " << differences.front();
}

}  // namespace
}  // namespace platform
