# Cross toolchain for the 32-bit Windows products (the saver, the player DLL, the Windows tests).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(QUORLIN_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/MinGWToolchain.cmake)
