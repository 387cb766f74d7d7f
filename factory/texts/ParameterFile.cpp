#include "factory/texts/ParameterFile.h"

#include <algorithm>

#include "factory/texts/ParameterApply.h"
#include "factory/texts/ParameterReaders.h"
#include "platform/CodePage936.h"
#include "platform/File.h"
#include "platform/Utf8.h"

namespace factory {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD

bool HasByteOrderMark(std::string_view bytes) {
    return bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") ||
           bytes.starts_with("\xFE\xFF");
}

// Text files hold no NUL and no control characters besides tabs, line and page ends, and the
// end-of-file mark some editors still write.
bool HasBinaryBytes(std::string_view bytes) {
    return std::ranges::any_of(bytes, [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 && b != '\t' && b != '\n' && b != '\v' && b != '\f' && b != '\r' &&
               b != 0x1A;
    });
}

bool HasNonAscii(std::string_view bytes) {
    return std::ranges::any_of(bytes, [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

}  // namespace

DecodedFile DecodeParameterFile(std::string_view bytes) {
    if (bytes.empty()) return {std::nullopt, kEmptyFileText};
    if (HasByteOrderMark(bytes)) return {std::nullopt, kNotCodePage936Text};
    if (HasBinaryBytes(bytes)) return {std::nullopt, kNotTextFileText};
    // Code-page-936 Chinese is practically never well-formed UTF-8, and its separator 0x80
    // never is: a file that is must have been saved as UTF-8.
    if (HasNonAscii(bytes) && platform::IsUtf8(bytes)) return {std::nullopt, kNotCodePage936Text};
    std::string text = platform::GbkToUtf8(bytes);
    if (text.find(kReplacementCharacter) != std::string::npos) {
        return {std::nullopt, kNotCodePage936Text};
    }
    return {std::move(text), {}};
}

bool ImportParameterFile(app::MainContext& context, const std::string& path) {
    const platform::FileContent content = platform::ReadWholeFile(path, kParameterFileLimit);
    if (!content.ok) {
        context.window.MessageBox(content.tooLarge ? kFileTooLargeText : content.error);
        return false;
    }
    const DecodedFile decoded = DecodeParameterFile(content.bytes);
    if (!decoded.text) {
        context.window.MessageBox(decoded.refusal);
        return false;
    }
    const std::string& text = *decoded.text;
    const bool read = text.find("设备序号") != std::string::npos
                          ? ParseLineList(context, text)
                          : ParseDescriptionFile(context, text);
    if (read) ShowAqPoints(context);
    return read;
}

}  // namespace factory
