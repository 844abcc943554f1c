# The display layer (platform/display and its implementations) and the
# drawing libraries the interface kit renders with. Platform.cmake adds
# these sources and include folders to the platform library.
find_package(PkgConfig REQUIRED)
pkg_check_modules(PELKO_DRAWING REQUIRED IMPORTED_TARGET cairo pangocairo
	pango fontconfig)

set(PELKO_DISPLAY_FOLDERS
	${CMAKE_SOURCE_DIR}/platform/display
	${CMAKE_SOURCE_DIR}/platform/display/headless)

set(PELKO_DISPLAY_SOURCES)
foreach(folder ${PELKO_DISPLAY_FOLDERS})
	file(GLOB folder_sources CONFIGURE_DEPENDS ${folder}/*.cpp)
	list(APPEND PELKO_DISPLAY_SOURCES ${folder_sources})
endforeach()

# The desktop display (platform/display/sdl), through SDL2. Only its own
# library, be_sdl, links SDL: the program and the desktop tests link it,
# while the be library that every other test links needs no display
# server. cmake/Desktop.cmake links the program, the desktop tests and the
# first-frame benchmark with it.
pkg_check_modules(PELKO_SDL2 REQUIRED IMPORTED_TARGET sdl2)
# The few calls made on the X11 desktop below SDL (NativeDesktop.cpp).
pkg_check_modules(PELKO_SDL_X11 REQUIRED IMPORTED_TARGET x11)

file(GLOB PELKO_SDL_DISPLAY_SOURCES CONFIGURE_DEPENDS
	${CMAKE_SOURCE_DIR}/platform/display/sdl/*.cpp)
add_library(be_sdl STATIC ${PELKO_SDL_DISPLAY_SOURCES})
target_include_directories(be_sdl PUBLIC
	${CMAKE_SOURCE_DIR}/platform/display/sdl)
# The headers of the kits come with be, which is defined after this file.
target_link_libraries(be_sdl PUBLIC be PRIVATE PkgConfig::PELKO_SDL2
	PkgConfig::PELKO_SDL_X11)

include(${CMAKE_CURRENT_LIST_DIR}/Desktop.cmake)
