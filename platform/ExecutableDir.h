#pragma once
// Where the running program lives; files that ship beside the program are found from here.

#include <string>

namespace platform {

// Absolute directory of the running executable in UTF-8, without a trailing separator (a program
// in the root directory gives ""). Independent of the current directory. "." when the system
// cannot tell.
std::string ExecutableDirectory();

// Makes the executable's directory the process's current directory, so that file dialogs and
// relative names start beside the program. False, with the current directory unchanged, when
// the system refuses.
bool MakeExecutableDirectoryCurrent();

}  // namespace platform
