#pragma once
// What each text field of the parameter block may hold so that it fits its bytes on the wire.
// A value that does not fit is refused, never cut down to the bytes it would be sent in.

#include <optional>
#include <string>
#include <string_view>

#include "app/MainFields.h"

namespace module {

enum class FieldRange {
    Byte,          // a whole number 0 to 255 (soft address, a port's interval time)
    Word,          // a whole number 0 to 65535
    SerialNumber,  // a whole number that fits 32 bits, signed or not
    Date,          // "year.month.day": year 0 to 65535, month and day 0 to 255
    Time,          // "hour:minute:second", each 0 to 255
    Any,           // shown only, never written
};

// True when `text` (white space around it allowed) is what `range` asks for. An empty text or
// an empty part of a date or time counts as 0, as the write takes it.
bool Fits(FieldRange range, std::string_view text);

// The range as a person reads it: "0～255", "0～65535.0～255.0～255".
std::string RangeText(FieldRange range);

// The first field of the form outside its range, checked before a parameter write in the
// order soft address, serial number, production date, production time, the two ports'
// interval times: the framework's range message after its label ("\"软地址\"：请输入一个介于 0
// 和 255 之间的整数。"). The numbers the write checks with its
// own messages (FirstRefusal) are not among them.
std::optional<std::string> FirstFieldRefusal(const app::MainFields& fields);

}  // namespace module
