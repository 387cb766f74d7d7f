/*
 * Reads a whole file into memory with a size limit and reports failures in the result instead of
 * throwing them for system errors. The path's type is checked first, then the file is read in
 * chunks until it ends, fails or exceeds the limit.
 */
#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/File.h"

namespace platform {
namespace {

// What a path that is no regular file is, in the words of the system's messages.
std::string NotRegularText(std::filesystem::file_type type) {
    switch (type) {
        case std::filesystem::file_type::directory:
            return std::generic_category().message(EISDIR);
        case std::filesystem::file_type::fifo:
            return "Is a FIFO, not a regular file";
        case std::filesystem::file_type::character:
        case std::filesystem::file_type::block:
            return "Is a device, not a regular file";
        case std::filesystem::file_type::socket:
            return "Is a socket, not a regular file";
        default:
            return "Not a regular file";
    }
}

}  // namespace

FileContent ReadWholeFile(const std::string& utf8Path, std::size_t limit) {
    FileContent content;
    std::error_code status;
    const std::filesystem::file_status type = std::filesystem::status(
        std::filesystem::path(std::u8string(utf8Path.begin(), utf8Path.end())), status);
    // A missing path or a failed query falls through to OpenFile, whose errno then supplies the
    // error text.
    if (!status && std::filesystem::exists(type) && !std::filesystem::is_regular_file(type)) {
        content.notRegular = true;
        content.error = NotRegularText(type.type());
        return content;
    }
    std::FILE* file = OpenFile(utf8Path, "rb");
    if (file == nullptr) {
        content.error = std::generic_category().message(errno).substr(0, 1024);
        return content;
    }
    char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        content.bytes.append(chunk, got);
        // Exactly limit bytes still pass. With a limit of 5000, a file of 5000 arrives as 4096 +
        // 904 and is kept; one more byte makes 5001 and drops everything.
        if (content.bytes.size() > limit) {
            content.tooLarge = true;
            content.bytes.clear();
            break;
        }
    }
    // fread returns 0 both at the end and on an error, so ferror tells them apart. The error text
    // is taken before fclose, which may change errno.
    const bool readError = std::ferror(file) != 0;
    if (readError) content.error = std::generic_category().message(errno).substr(0, 1024);
    std::fclose(file);
    // An empty file is a success with empty bytes. After a read error, bytes still holds what came
    // before it, so callers must test ok first.
    content.ok = !readError && !content.tooLarge;
    return content;
}

}  // namespace platform
