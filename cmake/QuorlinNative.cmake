# The Linux build: portable libraries, native tools, the movie generator and native tests.
find_package(GTest REQUIRED)
find_package(ZLIB REQUIRED)
# Debian's libjpeg-turbo, under the name the Windows builds give their cross-built one.
find_package(JPEG REQUIRED)
add_library(quorlin_jpeg INTERFACE)
target_link_libraries(quorlin_jpeg INTERFACE JPEG::JPEG)
include(GoogleTest)

set(QUORLIN_MOVIE_DIR ${CMAKE_SOURCE_DIR}/build/movie)
