/*
 * Holds four short digit strings and one selection, and applies typing, keys, clicks and focus
 * changes to them. The selection belongs to the focus field, and its positions must stay within
 * that field's text because they index the string directly. Digits go through TypeDigit, which
 * hands a full field to CheckFullField; GetAddress checks all four again, as a field can be left
 * with fewer digits or none. SelectAll and PlaceCaret move the caret without repainting, so their
 * callers repaint afterwards.
 */
#include "widgets/IPAddrCtrl.h"

#include <algorithm>
#include <cstddef>

#include "kit/Dialog.h"

namespace widgets::Property {
namespace {

bool IsPrintable(char32_t c) {
    return c >= 0x20 && c != 0x7F;
}

std::string OutOfRange(int value) {
    return std::to_string(value) + " 非法,请键入0-255之间的值.";
}

std::size_t At(int index) {
    return static_cast<std::size_t>(index);
}

}  // namespace

const std::string& CIPAddrCtrl::FieldText(int field) const {
    // The checked access throws std::out_of_range for a field outside 0-3.
    return fields_.at(At(field));
}

int CIPAddrCtrl::Length(int field) const {
    return static_cast<int>(fields_[At(field)].size());
}

IpAddressReading CIPAddrCtrl::GetAddress(bool report) {
    IpAddressReading reading;
    for (int i = 0; i < kFieldCount; ++i) {
        const std::string& text = fields_[At(i)];
        if (text.empty()) return Fail(i, kMissingValue, report);
        // The conversion cannot fail: fields hold digits only, at most three, and empty ones were
        // turned away above. It reads decimal, so "010" is 10.
        const int value = std::stoi(text);
        if (value > 255) return Fail(i, OutOfRange(value), report);
        reading.octets[At(i)] = static_cast<std::uint8_t>(value);
    }
    reading.ok = true;
    return reading;
}

IpAddressReading CIPAddrCtrl::Fail(int field, const std::string& message, bool report) {
    if (report) {
        Warn(message);
        // Selecting after the box has closed means that a LoseFocus call made while it was open
        // cannot undo the selection.
        SelectAll(field);
        Repaint();
    }
    // Starts from a fresh reading, so octets read before the bad field are not passed on.
    IpAddressReading reading;
    reading.badField = field + 1;
    return reading;
}

void CIPAddrCtrl::Warn(const std::string& message) {
    owner_.MessageBox(message, kErrorCaption, kit::box::kOk | kit::box::kIconWarning);
}

void CIPAddrCtrl::SetAddress(const std::array<std::uint8_t, 4>& octets) {
    for (std::size_t i = 0; i < octets.size(); ++i) fields_[i] = std::to_string(octets[i]);
    // The old positions may lie beyond the new text, for example caret 3 after "255" becomes "7".
    selStart_ = selEnd_ = 0;
    Repaint();
}

void CIPAddrCtrl::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    Repaint();
}

IpInput CIPAddrCtrl::Type(char32_t character) {
    // Without a focus field there is no string to index. Control characters such as tab or
    // backspace are passed on here, as Key deals with those keys.
    if (focus_ < 0 || !IsPrintable(character)) return IpInput::Ignored;
    if (character >= U'0' && character <= U'9') {
        return TypeDigit(static_cast<char>(character));
    }
    // A separator typed into a field that is still empty stays there: after three digits the
    // caret has already moved on, and "192.168" must not skip a field.
    if (character == U'.' || character == U' ') {
        // In the last field a separator moves nothing but still counts as handled, so the view
        // does not beep.
        if (Length(focus_) > 0 && focus_ + 1 < kFieldCount) SelectAll(focus_ + 1);
        Repaint();
        return IpInput::Handled;
    }
    return IpInput::Rejected;
}

IpInput CIPAddrCtrl::TypeDigit(char digit) {
    std::string& text = fields_[At(focus_)];
    const auto selected = At(selEnd_ - selStart_);
    // Selected characters are about to be replaced and do not count: a fully selected "192" takes
    // a digit (3 - 3 = 0), while the same text with only a caret refuses it.
    if (readOnly_ || text.size() - selected >= At(kFieldLength)) return IpInput::Rejected;
    text.replace(At(selStart_), selected, 1, digit);
    selStart_ = selEnd_ = selStart_ + 1;
    if (Length(focus_) == kFieldLength) {
        CheckFullField();
    } else {
        Repaint();
    }
    return IpInput::Handled;
}

// A full field is checked at once: a value above 255 is refused with a warning and the field
// selected for typing again; otherwise the person goes on to the next field.
void CIPAddrCtrl::CheckFullField() {
    const int value = std::stoi(fields_[At(focus_)]);
    if (value > 255) {
        Warn(OutOfRange(value));
        SelectAll(focus_);
    } else if (focus_ + 1 < kFieldCount) {
        // After the last field the caret stays where it is.
        SelectAll(focus_ + 1);
    }
    Repaint();
}

IpInput CIPAddrCtrl::Key(IpKey key) {
    // These keys are answered even without a focus field, because they act on the dialog and not
    // on the text.
    switch (key) {
        case IpKey::Tab:
            return IpInput::NextTabStop;
        case IpKey::BackTab:
            return IpInput::PreviousTabStop;
        case IpKey::Enter:
            return IpInput::DefaultButton;
        default:
            break;
    }
    if (focus_ < 0) return IpInput::Ignored;
    switch (key) {
        case IpKey::Left:
            MoveLeft();
            break;
        case IpKey::Right:
            MoveRight();
            break;
        case IpKey::Home:
            PlaceCaret(focus_, 0);
            break;
        case IpKey::End:
            PlaceCaret(focus_, Length(focus_));
            break;
        case IpKey::Backspace:
            return Erase(true);
        // Only Delete is left here. Erase repaints by itself, so both deletions return directly.
        default:
            return Erase(false);
    }
    Repaint();
    return IpInput::Handled;
}

// Left first collapses a selection to its start; at the start of a field it goes on to the
// end of the previous field.
void CIPAddrCtrl::MoveLeft() {
    if (selStart_ != selEnd_) {
        PlaceCaret(focus_, selStart_);
    } else if (selEnd_ > 0) {
        PlaceCaret(focus_, selEnd_ - 1);
    } else if (focus_ > 0) {
        PlaceCaret(focus_ - 1, Length(focus_ - 1));
    }
}

// The mirror of MoveLeft: a selection collapses to its end, and from the end of a field the caret
// goes to the start of the next.
void CIPAddrCtrl::MoveRight() {
    if (selStart_ != selEnd_) {
        PlaceCaret(focus_, selEnd_);
    } else if (selEnd_ < Length(focus_)) {
        PlaceCaret(focus_, selEnd_ + 1);
    } else if (focus_ + 1 < kFieldCount) {
        PlaceCaret(focus_ + 1, 0);
    }
}

IpInput CIPAddrCtrl::Erase(bool backward) {
    if (readOnly_) return IpInput::Rejected;
    std::string& text = fields_[At(focus_)];
    // With no selection the range first grows by one character, so one erase serves both cases. At
    // the edge of a field it stays empty: nothing is deleted, and the caret does not cross into
    // the neighbouring field.
    if (selStart_ == selEnd_) {
        if (backward && selStart_ > 0) --selStart_;
        if (!backward && selEnd_ < Length(focus_)) ++selEnd_;
    }
    text.erase(At(selStart_), At(selEnd_ - selStart_));
    selEnd_ = selStart_;
    Repaint();
    return IpInput::Handled;
}

void CIPAddrCtrl::GainFocus(FocusEntry entry) {
    // Keep finds no field after LoseFocus, which clears it; a field set by Click beforehand is
    // kept.
    if (entry == FocusEntry::First || (entry == FocusEntry::Keep && focus_ < 0)) {
        SelectAll(0);
    } else if (entry == FocusEntry::Last) {
        SelectAll(kFieldCount - 1);
    }
    Repaint();
}

void CIPAddrCtrl::LoseFocus() {
    // The field texts stay; only the caret goes, and Type then ignores input.
    focus_ = -1;
    selStart_ = selEnd_ = 0;
    Repaint();
}

void CIPAddrCtrl::Click(int field, int caret) {
    // The field is clamped first because Length indexes with it.
    field = std::clamp(field, 0, kFieldCount - 1);
    PlaceCaret(field, std::clamp(caret, 0, Length(field)));
    Repaint();
}

void CIPAddrCtrl::SelectAll(int field) {
    focus_ = field;
    selStart_ = 0;
    // The caret is at the end of the selection, so the next digit typed replaces the whole text.
    selEnd_ = Length(field);
}

void CIPAddrCtrl::PlaceCaret(int field, int caret) {
    focus_ = field;
    selStart_ = selEnd_ = caret;
}

}  // namespace widgets::Property
