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
