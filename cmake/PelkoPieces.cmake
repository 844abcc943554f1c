# How a folder of the tree becomes a piece of the build. Every source folder
# has a CMakeLists.txt of its own that names its piece and the piece right
# below it; the top CMakeLists.txt adds the folders in the order of the
# layers, so a piece only links what was made before it.

# pelko_kit(<target> [BELOW <pieces>...] [USES <libraries>...])
#
# A kit of the platform: an object library of the folder's sources, its
# public headers found by their original names (#include <Message.h>) by
# the kit itself and by everything above it. Headers that only the kit
# uses live in the folder's private/: they are on the include path of the
# kit's own sources, and of a caller only through <target>_private, which
# the kit's own tests link; nothing else sees them. USES names libraries
# the kit builds on without handing their headers on (cairo, pango).
function(pelko_kit target)
	cmake_parse_arguments(PARSE_ARGV 1 KIT "" "" "BELOW;USES")
	file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
	add_library(${target} OBJECT ${sources})
	target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
	target_link_libraries(${target} PUBLIC ${KIT_BELOW} PRIVATE ${KIT_USES})

	add_library(${target}_private INTERFACE)
	set(private_dir ${CMAKE_CURRENT_SOURCE_DIR}/private)
	if(IS_DIRECTORY ${private_dir})
		target_include_directories(${target} PRIVATE ${private_dir})
		target_include_directories(${target}_private INTERFACE ${private_dir})
	endif()
	target_link_libraries(${target}_private INTERFACE ${target})
endfunction()

# pelko_folder(<target> [BELOW <pieces>...] [EXCLUDE <file names>...])
#
# A folder of the application: an object library of the folder's sources.
# Application code names its headers by their path from the top of the
# tree (#include "framework/KOVLang.h"). A folder without sources yet
# still makes its piece, so the pieces above it link the same names.
function(pelko_folder target)
	cmake_parse_arguments(PARSE_ARGV 1 FOLDER "" "" "BELOW;EXCLUDE")
	file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
	foreach(name ${FOLDER_EXCLUDE})
		list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${name})
	endforeach()
	if(sources)
		add_library(${target} OBJECT ${sources})
		target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
		target_link_libraries(${target} PUBLIC ${FOLDER_BELOW})
	else()
		add_library(${target} INTERFACE)
		target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
		target_link_libraries(${target} INTERFACE ${FOLDER_BELOW})
	endif()
endfunction()
