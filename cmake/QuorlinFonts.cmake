# The device fonts the player ships: Liberation 2 (SIL Open Font License 1.1) from Debian's
# fonts-liberation2, which scripts/bootstrap unpacks into build/deps, one regular cut each
# of sans, serif and mono, copied with their licence into build's fonts folder. The native
# player reads them from there; the Windows control carries them as resources.
set(QUORLIN_FONT_PACKAGE_DIR ${CMAKE_SOURCE_DIR}/build/deps/fonts-liberation2)
set(QUORLIN_FONT_SOURCE_DIR ${QUORLIN_FONT_PACKAGE_DIR}/usr/share/fonts/truetype/liberation2)
set(QUORLIN_FONT_LICENSE ${QUORLIN_FONT_PACKAGE_DIR}/usr/share/doc/fonts-liberation2/copyright)
set(QUORLIN_FONT_DIR ${CMAKE_SOURCE_DIR}/build/fonts)
set(QUORLIN_FONT_NAMES LiberationSans-Regular.ttf LiberationSerif-Regular.ttf LiberationMono-Regular.ttf)
set(QUORLIN_FONT_FILES)
foreach(name IN LISTS QUORLIN_FONT_NAMES)
  if(NOT EXISTS ${QUORLIN_FONT_SOURCE_DIR}/${name})
    message(FATAL_ERROR "the device font ${name} is missing from ${QUORLIN_FONT_SOURCE_DIR}: run scripts/bootstrap")
  endif()
  configure_file(${QUORLIN_FONT_SOURCE_DIR}/${name} ${QUORLIN_FONT_DIR}/${name} COPYONLY)
  list(APPEND QUORLIN_FONT_FILES ${QUORLIN_FONT_DIR}/${name})
endforeach()
if(NOT EXISTS ${QUORLIN_FONT_LICENSE})
  message(FATAL_ERROR "the licence of the device fonts is missing at ${QUORLIN_FONT_LICENSE}: run scripts/bootstrap")
endif()
configure_file(${QUORLIN_FONT_LICENSE} ${QUORLIN_FONT_DIR}/LICENSE-Liberation COPYONLY)

# FreeType: Debian's natively, a static one cross-built by scripts/bootstrap for Windows.
if(WIN32)
  set(QUORLIN_FREETYPE_DIR ${QUORLIN_DEPS_DIR} CACHE PATH "where scripts/bootstrap put the cross-built FreeType")
  set(QUORLIN_FREETYPE_PREFIX ${QUORLIN_FREETYPE_DIR}/freetype-${CMAKE_SYSTEM_PROCESSOR})
  if(NOT EXISTS ${QUORLIN_FREETYPE_PREFIX}/lib/libfreetype.a)
    message(FATAL_ERROR "FreeType for ${CMAKE_SYSTEM_PROCESSOR} is missing at ${QUORLIN_FREETYPE_PREFIX}: run scripts/bootstrap")
  endif()
  add_library(quorlin_freetype STATIC IMPORTED GLOBAL)
  set_target_properties(quorlin_freetype PROPERTIES
    IMPORTED_LOCATION ${QUORLIN_FREETYPE_PREFIX}/lib/libfreetype.a
    INTERFACE_INCLUDE_DIRECTORIES ${QUORLIN_FREETYPE_PREFIX}/include/freetype2
    INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
else()
  find_package(Freetype REQUIRED)
  add_library(quorlin_freetype INTERFACE)
  target_link_libraries(quorlin_freetype INTERFACE Freetype::Freetype)
endif()
