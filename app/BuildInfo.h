#pragma once
// The program's build number: the third component of the version text and the number the
// settings file's `key` line must carry.

namespace app {

constexpr int kBuildNumber = 27;

}  // namespace app
