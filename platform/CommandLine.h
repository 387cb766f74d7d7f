#pragma once
// The program's command-line arguments as UTF-8 texts, the encoding of every name inside the
// programs.

#include <string>
#include <vector>

namespace platform {

// The arguments after the program's name. POSIX: `argv` as given (UTF-8 on the systems the tool
// runs on). Windows: the system's UTF-16 command line, since `argv` there is in the ANSI code
// page and loses every character it lacks; `argc` and `argv` are not used.
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace platform
