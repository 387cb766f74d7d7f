#pragma once
// Numbers in the window's texts, read and written the way the parameter block needs them.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace module {

// Decimal value of the leading characters: white space, an optional sign, digits; 0 without
// digits. Values beyond 64 bits saturate.
std::int64_t LeadingInteger64(std::string_view text);

// Decimal value of the leading characters with an optional fraction ("12.5"); 0 without digits.
// Independent of the process locale.
double LeadingDecimal(std::string_view text);

// `value` with `decimals` digits after a point ("%.*f"), whatever the process locale says.
std::string FixedDecimals(double value, int decimals);

// "a.b.c" cut at `separator`: the text before the first, between the first and the second,
// and after the second; missing parts are empty.
std::array<std::string_view, 3> SplitThree(std::string_view text, char separator);

}  // namespace module
