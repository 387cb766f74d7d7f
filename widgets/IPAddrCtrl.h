#pragma once
// An IPv4 address entry of four fields. The typing rules live here, so that they work the same
// under every host: views pass keystrokes, clicks and focus changes in and paint the fields,
// the focus field and its selection.

#include <array>
#include <cstdint>
#include <string>

#include "kit/CustomModel.h"

namespace kit {
class Dialog;
}

namespace widgets::Property {

struct IpAddressReading {
    bool ok = false;
    std::array<std::uint8_t, 4> octets{};  // filled only when ok
    int badField = 0;                      // 1-4: the first empty or out-of-range field; 0 when ok
};

enum class IpKey { Left, Right, Home, End, Backspace, Delete, Tab, BackTab, Enter };

// What a keystroke did, so that the view does the part that belongs to the dialog.
enum class IpInput {
    Handled,          // the control used it
    Rejected,         // refused: the view beeps
    Ignored,          // not a key of the control; the view passes it on
    NextTabStop,      // the focus leaves for the dialog's next tab stop
    PreviousTabStop,  // ... or its previous one
    DefaultButton,    // the dialog's default button is pressed
};

// How the control got the focus: Tab selects the first field's text, Shift+Tab the last
// field's; otherwise the control keeps its field and selection (or selects the first field's
// text when it had no field).
enum class FocusEntry { First, Last, Keep };

// Character positions in the focus field, start <= end; the caret is at `end`.
struct IpSelection {
    int start = 0;
    int end = 0;
};

class CIPAddrCtrl : public kit::CustomModel {
  public:
    // The custom-control class name that templates give IP-address entries.
    static constexpr const char* kClassName = "IPAddr";
    static constexpr int kFieldCount = 4;
    static constexpr int kFieldLength = 3;  // characters per field
    static constexpr const char* kErrorCaption = "Error";
    static constexpr const char* kMissingValue = "Missing value in IP address";

    // Warnings are boxes owned by `owner`, which must outlive every call that may show one.
    explicit CIPAddrCtrl(kit::Dialog& owner) : owner_(owner) {}

    // The address when all four fields hold 0 to 255. Otherwise not ok, with the number of
    // the first bad field; with `report`, a warning box titled "Error" and then that field
    // focused with its text selected.
    IpAddressReading GetAddress(bool report);
    // Each field shows its octet in decimal.
    void SetAddress(const std::array<std::uint8_t, 4>& octets);
    // A read-only control refuses digits and deletions; the caret still moves.
    void SetReadOnly(bool readOnly);
    bool ReadOnly() const { return readOnly_; }

    // The text of field 0-3.
    const std::string& FieldText(int field) const;

    // A character typed into the focus field (Unicode code point). Digits are entered; a
    // third digit checks the field (above 255 warns and selects it, else the next field is
    // selected); "." and space select the next field unless the focus field is empty; other
    // printable characters are refused.
    IpInput Type(char32_t character);
    // Caret movement between and inside fields, deletion, and the keys that leave the control.
    IpInput Key(IpKey key);

    // The field holding the caret, -1 while the control has no focus.
    int FocusField() const { return focus_; }
    IpSelection Selection() const { return {selStart_, selEnd_}; }

    // From the view: the control got or lost the focus, or was clicked in `field` (0-3) with
    // the caret put before character `caret`. Out-of-range values are clamped.
    void GainFocus(FocusEntry entry);
    void LoseFocus();
    void Click(int field, int caret);

  private:
    IpInput TypeDigit(char digit);
    void CheckFullField();
    IpInput Erase(bool backward);
    void MoveLeft();
    void MoveRight();
    void SelectAll(int field);
    void PlaceCaret(int field, int caret);
    int Length(int field) const;
    IpAddressReading Fail(int field, const std::string& message, bool report);
    void Warn(const std::string& message);

    kit::Dialog& owner_;
    std::array<std::string, kFieldCount> fields_;
    bool readOnly_ = false;
    int focus_ = -1;
    int selStart_ = 0;
    int selEnd_ = 0;
};

}  // namespace widgets::Property
