# Helpers that keep the per-folder CMake files short: a folder is a library, its
# sources are the .cpp files in it, and tests are one executable per area.

set(QUORLIN_ROOT ${CMAKE_SOURCE_DIR})

function(quorlin_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# quorlin_folder_library(NAME DIR [DEPS ...])
# Every .cpp directly in DIR; an INTERFACE library while the folder has none yet.
function(quorlin_folder_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "/${ex}$")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${QUORLIN_ROOT})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    quorlin_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${QUORLIN_ROOT})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# The product's version: 1.4.0.3 in numbers, "1.4.0-3" as people read it (the About box).
set(QUORLIN_VERSION_TEXT "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}-${PROJECT_VERSION_TWEAK}")
set(QUORLIN_COPYRIGHT "Copyright (c) 2004-2026 Tessaly")

# quorlin_version_resource(TARGET FILENAME DESCRIPTION TYPE)
# Gives a Windows program or DLL its version resource; TYPE is VFT_APP or VFT_DLL.
function(quorlin_version_resource target filename description type)
  set(QUORLIN_VI_FILENAME ${filename})
  set(QUORLIN_VI_DESCRIPTION ${description})
  set(QUORLIN_VI_FILETYPE ${type})
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}-version.rc)
  configure_file(${QUORLIN_ROOT}/cmake/VersionInfo.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()
