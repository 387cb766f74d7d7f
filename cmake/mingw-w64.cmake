# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 compilers. The posix thread model is
# used because the win32 one has no std::thread, std::mutex or std::condition_variable.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(RAZ_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${RAZ_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${RAZ_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${RAZ_MINGW_TRIPLET}-windres)

# Libraries and headers come from the MinGW-w64 sysroot only, never from the build machine;
# programs run during the build are the build machine's own.
set(CMAKE_FIND_ROOT_PATH /usr/${RAZ_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs carry the C++ and thread runtimes inside, so they run without MinGW's DLLs beside them
# (under Wine and when copied to a Windows PC).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
