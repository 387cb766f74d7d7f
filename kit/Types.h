#pragma once
// Basic vocabulary of the dialog framework: message parameters, box styles and answers,
// control styles and local time.

#include <cstdint>
#include <string>

#include "platform/Clock.h"

namespace kit {

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

// A colour a dialog asks a control to be painted with.
struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Colour&) const = default;
};

// Window messages between windows start here, as on Windows.
constexpr unsigned kWmUser = 0x0400;

// Message-box button sets (low nibble) and icons, with the Windows values so that
// code reads like the dialogs it replaces.
namespace box {
constexpr unsigned kOk = 0x0;
constexpr unsigned kOkCancel = 0x1;
constexpr unsigned kYesNoCancel = 0x3;
constexpr unsigned kYesNo = 0x4;
constexpr unsigned kButtonMask = 0xF;
constexpr unsigned kIconError = 0x10;
constexpr unsigned kIconQuestion = 0x20;
constexpr unsigned kIconWarning = 0x30;
constexpr unsigned kIconInformation = 0x40;
constexpr unsigned kIconMask = 0xF0;
}  // namespace box

// Answers of message boxes and results of modal dialogs.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;

// The default caption of message boxes that name none, as the framework gives it.
inline const std::string kDefaultCaption = "RAZ6100SET";

using LocalTime = platform::LocalTime;

}  // namespace kit
