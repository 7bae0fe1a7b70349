# Cross toolchain for the 64-bit Windows products (the saver, the player DLL, the Windows tests).
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(QUORLIN_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/MinGWToolchain.cmake)
