# The platform kits: one static library, its public headers found by their
# original names (#include <Message.h>).
set(PELKO_KITS support storage app interface tracker)

set(PELKO_PLATFORM_INCLUDES)
set(PELKO_PLATFORM_SOURCES)
foreach(kit ${PELKO_KITS})
	list(APPEND PELKO_PLATFORM_INCLUDES ${CMAKE_SOURCE_DIR}/platform/${kit})
	file(GLOB kit_sources CONFIGURE_DEPENDS
		${CMAKE_SOURCE_DIR}/platform/${kit}/*.cpp)
	list(APPEND PELKO_PLATFORM_SOURCES ${kit_sources})
endforeach()

# The display layer sits between the app kit and the interface kit; it
# comes from cmake/Display.cmake.
if(PELKO_DISPLAY_FOLDERS)
	list(APPEND PELKO_PLATFORM_INCLUDES ${PELKO_DISPLAY_FOLDERS})
	list(APPEND PELKO_PLATFORM_SOURCES ${PELKO_DISPLAY_SOURCES})
endif()

add_library(be STATIC ${PELKO_PLATFORM_SOURCES})
target_include_directories(be PUBLIC ${PELKO_PLATFORM_INCLUDES})
target_link_libraries(be PUBLIC Threads::Threads)
if(TARGET PkgConfig::PELKO_DRAWING)
	# Private: application code never sees cairo or pango headers.
	target_link_libraries(be PRIVATE PkgConfig::PELKO_DRAWING)
endif()
