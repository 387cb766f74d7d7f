#pragma once
// printf-style display formats of grid values ("%d", "%5.2f", "%d ms"), applied without the C
// library so that the process locale never changes a number, and without trusting the format:
// only the first conversion is used and anything it cannot print is copied as it stands.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace widgets::Property {

// `format` with its first integer conversion (d, i, u, x, X, o) replaced by `value`; flags
// "-0+ ", a width and a precision are honoured. "%%" prints "%".
std::string FormatInteger(std::string_view format, std::int32_t value);
// The same for a floating-point conversion (f, F, e, E, g, G), with C's default precision 6.
std::string FormatDouble(std::string_view format, double value);
// `text` as a whole decimal integer: spaces around it and a sign allowed, nothing else.
// Nothing when it holds anything else or does not fit in 64 bits.
std::optional<std::int64_t> WholeInteger(std::string_view text);
// The leading decimal number of `text`; none gives 0.
double LeadingDouble(std::string_view text);

}  // namespace widgets::Property
