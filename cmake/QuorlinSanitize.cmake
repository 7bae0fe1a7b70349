# Sanitized native builds, each in a tree of its own:
#   QUORLIN_SANITIZE  the native suites under AddressSanitizer and UBSan (build/asan);
#   QUORLIN_FUZZ      libFuzzer targets over the portable parsers, built with clang (build/fuzz).
# Every library is instrumented; undefined behaviour stops the process instead of
# printing and going on, so that a test or a fuzz run fails on it.
option(QUORLIN_SANITIZE "Build the native suites with AddressSanitizer and UBSan" OFF)
option(QUORLIN_FUZZ "Build the libFuzzer targets (clang)" OFF)

set(QUORLIN_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
if(QUORLIN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzz build needs clang (cmake --preset fuzz)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link ${QUORLIN_SANITIZER_FLAGS})
  add_link_options(${QUORLIN_SANITIZER_FLAGS})
elseif(QUORLIN_SANITIZE)
  add_compile_options(${QUORLIN_SANITIZER_FLAGS})
  add_link_options(${QUORLIN_SANITIZER_FLAGS})
endif()
if(QUORLIN_FUZZ OR QUORLIN_SANITIZE)
  # Its own clock movie, made by its own (instrumented) generator.
  set(QUORLIN_MOVIE_DIR ${CMAKE_BINARY_DIR}/movie)
endif()
