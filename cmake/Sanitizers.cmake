# Address and undefined-behaviour sanitizers for every target of the build.
if(RAZ_SANITIZE AND NOT MSVC)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Fuzzing: coverage for libFuzzer in every library, with the same two sanitizers; only the
# fuzz targets link libFuzzer itself (fuzz/CMakeLists.txt).
if(RAZ_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
