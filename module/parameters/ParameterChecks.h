#pragma once
// The checks a parameter write makes before anything is sent.

#include <optional>
#include <string_view>

#include "module/parameters/ParameterFrames.h"

namespace module {

// The message of the first check that fails, in their fixed order (debounce; port 1 error
// count, time interval, wait time; self-recovery word and scan interval; port 2 error count,
// time interval, wait time), or nothing when all pass.
std::optional<std::string_view> FirstRefusal(const ParameterNumbers& numbers);

}  // namespace module
