#pragma once
// The edition a tool entry is built as: RAZ_FACTORY_EDITION gives the factory edition.

#include "apps/tool/ToolProgram.h"

namespace tool {

#ifdef RAZ_FACTORY_EDITION
inline constexpr Edition kEdition{false, "raz6100set-factory"};
#else
inline constexpr Edition kEdition{true, "raz6100set"};
#endif

}  // namespace tool
