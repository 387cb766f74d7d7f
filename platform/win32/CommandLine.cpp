/*
 * Takes the arguments from the system's UTF-16 command line and returns them as UTF-8, because the
 * narrow argv would have passed through the ANSI code page.
 */
#include "platform/CommandLine.h"

#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>

#include "platform/win32/WideText.h"

namespace platform {

std::vector<std::string> ProgramArguments(int /*argc*/, char** /*argv*/) {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> texts;
    // Index 0 is the program's name.
    for (int i = 1; arguments != nullptr && i < count; ++i) {
        texts.push_back(win32::FromWide(CP_UTF8, 0, arguments[i], nullptr));
    }
    LocalFree(arguments);
    return texts;
}

}  // namespace platform
