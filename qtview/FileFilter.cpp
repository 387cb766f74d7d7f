/*
 * Rewrites Windows file-dialog strings for Qt by cutting them into pieces, cleaning each piece and
 * joining the results. The pieces are views into the caller's text, which must therefore live
 * until the returned string is built.
 */
#include "qtview/FileFilter.h"

#include <vector>

namespace qtview {
namespace {

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        // At the last part `end` is npos, and substr cuts the huge length down to the rest of the
        // text. Empty text gives one empty part, so the result has at least one element.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// "*.bin;*.hex" -> "*.bin *.hex"; "*.*" -> "*".
std::string QtPatterns(std::string_view windowsPatterns) {
    std::string patterns;
    for (std::string_view pattern : Split(windowsPatterns, ';')) {
        pattern = Trim(pattern);
        // Skipping empty patterns keeps "*.a;;*.b" from getting a double space.
        if (pattern.empty()) continue;
        if (!patterns.empty()) patterns += ' ';
        patterns += pattern == "*.*" ? std::string_view("*") : pattern;
    }
    return patterns;
}

// The description without a trailing "(...)" that lists patterns, which is rebuilt for Qt.
std::string_view WithoutPatternList(std::string_view description) {
    description = Trim(description);
    const std::size_t open = description.rfind('(');
    if (description.empty() || description.back() != ')' || open == std::string_view::npos) {
        return description;
    }
    const std::string_view inside = description.substr(open);
    // Parentheses without a wildcard belong to the description: "Data (raw)" stays whole, "Data
    // (*.bin)" becomes "Data".
    if (inside.find_first_of("*?") == std::string_view::npos) return description;
    return Trim(description.substr(0, open));
}

}  // namespace

std::string ToQtFilter(std::string_view windowsFilter) {
    const std::vector<std::string_view> parts = Split(windowsFilter, '|');
    std::string filter;
    // "A|*.a||" splits into "A", "*.a", "" and "": the empty description at index 2 ends the loop.
    // A last description without a pattern part is dropped.
    for (std::size_t i = 0; i + 1 < parts.size() && !parts[i].empty(); i += 2) {
        if (!filter.empty()) filter += ";;";
        const std::string_view description = WithoutPatternList(parts[i]);
        filter += description;
        filter += description.empty() ? "(" : " (";
        filter += QtPatterns(parts[i + 1]) + ")";
    }
    return filter;
}

std::string WithDefaultExtension(std::string path, std::string_view extension) {
    const std::size_t nameStart = path.find_last_of("/\\");
    const std::size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder, so "a.b/file" still gets the extension,
    // while "file." counts as having one.
    const bool hasExtension =
        dot != std::string::npos && (nameStart == std::string::npos || dot > nameStart);
    if (!extension.empty() && !hasExtension) {
        path += '.';
        path += extension;
    }
    return path;
}

}  // namespace qtview
