/*
 * Checks two text conversions for file dialogs: Windows filter strings of description|pattern
 * pairs into Qt's form joined by ;;, and a default extension added to a path that has none.
 */
#include <gtest/gtest.h>

#include "qtview/FileFilter.h"

namespace {

TEST(FileFilterTest, ConvertsWindowsPairsToQtFilters) {
    struct Case {
        const char* windows;
        const char* qt;
    };
    // Parentheses give way to the Qt pattern list only where they hold patterns: (下载用) is a
    // remark, so it stays and (*.prj) follows it.
    const Case cases[] = {
        {"程序文件 (*.BIN)|*.BIN|All Files (*.*)|*.*||", "程序文件 (*.BIN);;All Files (*)"},
        {"Hex|*.hex;*.h86|", "Hex (*.hex *.h86)"},
        {"Text (*.txt;*.log)|*.txt; *.log||", "Text (*.txt *.log)"},
        {"工程文件(下载用)|*.prj||", "工程文件(下载用) (*.prj)"},
        {"(*.cfg)|*.cfg||", "(*.cfg)"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windows);
        EXPECT_EQ(qtview::ToQtFilter(c.windows), c.qt);
    }
}

TEST(FileFilterTest, AppendsTheDefaultExtensionOnlyToNamesWithout) {
    struct Case {
        const char* path;
        const char* extension;
        const char* expected;
    };
    // A dot in a directory name is no extension, with either separator: /tmp/v1.2/image still
    // gains .BIN.
    const Case cases[] = {
        {"/tmp/image", "BIN", "/tmp/image.BIN"},
        {"/tmp/image.hex", "BIN", "/tmp/image.hex"},
        {"/tmp/v1.2/image", "BIN", "/tmp/v1.2/image.BIN"},
        {"C:\\v1.2\\image", "BIN", "C:\\v1.2\\image.BIN"},
        {"/tmp/image", "", "/tmp/image"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(qtview::WithDefaultExtension(c.path, c.extension), c.expected);
    }
}

}  // namespace
