/*
 * Checks the pure conversions behind the system dialogs, with no dialog shown. Filter texts
 * separated by bars become the NUL-separated wide form, box flags become MB_ styles, and the
 * system's answer becomes the program's own answer id.
 */
#include <gtest/gtest.h>

#include <string>

#include "win32view/StandardDialogs.h"

namespace {

using namespace std::string_literals;

TEST(StandardDialogsTest, FiltersBecomeNulSeparatedWideTexts) {
    struct Case {
        const char* kit;
        // Must be a std::wstring built with the s suffix: the suffix keeps the literal's full
        // length, while a plain wide pointer would end at the first embedded NUL.
        std::wstring dialog;
    };
    // Closing bars make no difference: with "||" at the end or without it, the result ends in two
    // NULs. A filter with no texts at all gives an empty string, not a lone pair of NULs.
    const Case cases[] = {
        {"程序 (*.BIN)|*.BIN|All Files (*.*)|*.*||",
         L"程序 (*.BIN)\0*.BIN\0All Files (*.*)\0*.*\0\0"s},
        {"参数 (*.spi)|*.spi", L"参数 (*.spi)\0*.spi\0\0"s},
        {"", L""s},
        {"||", L""s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kit);
        EXPECT_EQ(win32view::DialogFilter(c.kit), c.dialog);
    }
}

TEST(StandardDialogsTest, BoxStylesAndAnswersAreTheSystemsOwn) {
    EXPECT_EQ(win32view::MessageBoxStyle(kit::box::kYesNo | kit::box::kIconQuestion, true),
              static_cast<UINT>(MB_YESNO | MB_ICONQUESTION | MB_SETFOREGROUND));
    // Without an owner window the box blocks every window of the program.
    EXPECT_EQ(win32view::MessageBoxStyle(kit::box::kOk | kit::box::kIconError, false),
              static_cast<UINT>(MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND));
    struct Case {
        unsigned type;
        int shown;
        int answer;
    };
    // Each row holds the box type, the value the system returned and the expected answer. The type
    // matters for a returned 0, where the answer has to be one of the buttons that box has.
    const Case cases[] = {
        {kit::box::kYesNoCancel, IDYES, kit::kIdYes},
        {kit::box::kYesNoCancel, IDNO, kit::kIdNo},
        {kit::box::kOkCancel, IDCANCEL, kit::kIdCancel},
        // A box that could not be shown gives what Esc would.
        {kit::box::kYesNoCancel, 0, kit::kIdCancel},
        {kit::box::kYesNo, 0, kit::kIdNo},
        {kit::box::kOk, 0, kit::kIdOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.shown);
        EXPECT_EQ(win32view::MessageBoxAnswer(c.type, c.shown), c.answer);
    }
}

}  // namespace
