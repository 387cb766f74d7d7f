// raz6100-factorydb.exe started as Windows starts it, with a database path in Chinese: the
// program takes its arguments from the system's UTF-16 command line, so the file it creates has
// exactly that name. (Taken from argv, the path arrived in code page 936 and the database was
// created under a garbled name.)

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/ExecutableDir.h"
#include "platform/win32/WideText.h"

namespace {

// Runs `commandLine` and waits for it; its exit code, or -1 when it could not be started.
long RunProgram(std::wstring commandLine) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return -1;
    }
    WaitForSingleObject(process.hProcess, 60'000);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<long>(code);
}

TEST(FactoryDbProgram, ADatabasePathInChineseIsCreatedUnderThatName) {
    // The test programs are in tests\, the programs in bin\ beside it.
    const std::wstring program =
        *platform::win32::ToWide(CP_UTF8, 0, platform::ExecutableDirectory()) +
        L"\\..\\bin\\raz6100-factorydb.exe";
    if (GetFileAttributesW(program.c_str()) == INVALID_FILE_ATTRIBUTES) {
        GTEST_SKIP() << "raz6100-factorydb.exe is not beside the tests (bin\\)";
    }
    wchar_t temp[MAX_PATH + 1] = {};
    ASSERT_NE(GetTempPathW(MAX_PATH + 1, temp), 0u);
    const std::wstring database =
        std::wstring(temp) + L"工厂数据库_" + std::to_wstring(GetCurrentProcessId()) + L".db";
    DeleteFileW(database.c_str());

    EXPECT_EQ(RunProgram(L"\"" + program + L"\" --db \"" + database + L"\" init"), 0);
    EXPECT_NE(GetFileAttributesW(database.c_str()), INVALID_FILE_ATTRIBUTES);
    DeleteFileW(database.c_str());
}

}  // namespace
