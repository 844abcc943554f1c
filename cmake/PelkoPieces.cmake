# How a folder of the tree becomes a piece of the build. Every source folder
# has a CMakeLists.txt of its own that names its piece; the table of the
# layers (cmake/Layers.txt) gives the pieces right below it and the order
# the folders are added in, so a piece only links what was made before it.
# Pieces are static libraries: a program links the objects it calls and
# nothing more, and each piece brings the pieces below it along.

# pelko_kit(<target> [BELOW <pieces>...] [USES <libraries>...])
#
# A kit of the platform: a library of the folder's sources, its public
# headers found by their original names (#include <Message.h>) by the kit
# itself and by everything above it. Headers that only the kit uses live
# in the folder's private/: they are on the include path of the kit's own
# sources, and of a caller only through <target>_private, which the kit's
# own tests link; nothing else sees them. BELOW, when given, replaces the
# pieces the table names. USES names libraries the kit builds on without
# handing their headers on (cairo, pango).
function(pelko_kit target)
	cmake_parse_arguments(PARSE_ARGV 1 KIT "" "" "BELOW;USES")
	pelko_layer_check_piece(${target})
	if(NOT KIT_BELOW)
		pelko_layer_folder(folder)
		pelko_layer_pieces(${folder} KIT_BELOW)
	endif()
	file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
	add_library(${target} STATIC ${sources})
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

# pelko_folder(<target> [EXCLUDE <file names>...] [UNLINKED <pieces>...])
#
# A folder of the application: a library of the folder's sources, on the
# pieces the table names below it, but for those UNLINKED names: the
# excluded files' (a program's main) that the piece does not need. Application code names its headers by
# their path from the top of the tree (#include "framework/KOVLang.h"). A
# folder without sources yet still makes its piece, so the pieces above it
# link the same names.
function(pelko_folder target)
	cmake_parse_arguments(PARSE_ARGV 1 FOLDER "" "" "EXCLUDE;UNLINKED")
	pelko_layer_check_piece(${target})
	pelko_layer_folder(folder)
	pelko_layer_pieces(${folder} below)
	if(FOLDER_UNLINKED)
		list(REMOVE_ITEM below ${FOLDER_UNLINKED})
	endif()
	file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
	foreach(name ${FOLDER_EXCLUDE})
		list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${name})
	endforeach()
	if(sources)
		add_library(${target} STATIC ${sources})
		target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
		target_link_libraries(${target} PUBLIC ${below})
	else()
		add_library(${target} INTERFACE)
		target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
		target_link_libraries(${target} INTERFACE ${below})
	endif()
endfunction()
