// Code page 936 conversions with iconv. glibc's "CP936" table maps the single byte 0x80 to and
// from U+20AC as Windows does; its "GBK" table is the fallback name.

#include "platform/CodePage936.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>

#include "platform/Utf8Sequence.h"

namespace platform {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// Bytes to skip after a failure at the start of `rest`; always at least one.
using SkipRule = std::size_t (*)(std::string_view rest);

std::size_t SkipOneByte(std::string_view /*rest*/) {
    return 1;
}

class Converter {
  public:
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~Converter() {
        if (IsOpen()) {
            iconv_close(handle_);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool IsOpen() const { return handle_ != Invalid(); }

    // Converts all of `input`; at each position iconv rejects, appends `replacement` and skips.
    std::string Convert(std::string_view input, std::string_view replacement, SkipRule skip) {
        std::string output;
        // iconv's prototype takes a non-const input pointer but never writes through it.
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        while (inLeft > 0) {
            const int error = ConvertChunk(in, inLeft, output);
            if (error == 0 || error == E2BIG) {
                continue;
            }
            output.append(replacement);
            const std::size_t skipped = std::min(skip(std::string_view(in, inLeft)), inLeft);
            in += skipped;
            inLeft -= skipped;
            iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        }
        return output;
    }

  private:
    static iconv_t Invalid() { return reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1)); }

    // One call of iconv into a fixed buffer; 0, or the errno value of why it stopped early.
    int ConvertChunk(char*& in, std::size_t& inLeft, std::string& output) {
        std::array<char, 256> buffer{};
        char* out = buffer.data();
        std::size_t outLeft = buffer.size();
        const std::size_t result = iconv(handle_, &in, &inLeft, &out, &outLeft);
        const int error = result == static_cast<std::size_t>(-1) ? errno : 0;
        output.append(buffer.data(), buffer.size() - outLeft);
        return error;
    }

    iconv_t handle_;
};

// Without a conversion table only ASCII survives; everything else is replaced byte by byte.
std::string KeepAscii(std::string_view input, std::string_view replacement) {
    std::string output;
    for (const char c : input) {
        if (static_cast<unsigned char>(c) < 0x80) {
            output.push_back(c);
        } else {
            output.append(replacement);
        }
    }
    return output;
}

enum class Direction { kToCodePage, kFromCodePage };

constexpr const char* kCodePageNames[] = {"CP936", "GBK"};

std::string Transcode(Direction direction, std::string_view input, std::string_view replacement,
                      SkipRule skip) {
    for (const char* codePage : kCodePageNames) {
        const bool toCodePage = direction == Direction::kToCodePage;
        Converter converter(toCodePage ? codePage : "UTF-8", toCodePage ? "UTF-8" : codePage);
        if (converter.IsOpen()) {
            return converter.Convert(input, replacement, skip);
        }
    }
    return KeepAscii(input, replacement);
}

}  // namespace

std::string Utf8ToGbk(std::string_view utf8) {
    // An unmappable character costs one '?', and so does each broken sequence.
    return Transcode(Direction::kToCodePage, utf8, "?", Utf8SequenceLength);
}

std::string GbkToUtf8(std::string_view gbk) {
    return Transcode(Direction::kFromCodePage, gbk, kReplacementCharacter, SkipOneByte);
}

}  // namespace platform
