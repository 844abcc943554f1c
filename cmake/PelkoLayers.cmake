# The table of the layers (cmake/Layers.txt) as the build reads it: the
# order the folders are added in, the pieces each folder's piece links,
# and the check that no folder of the tree is missing from it.

set(PELKO_LAYERS_FILE ${PROJECT_SOURCE_DIR}/cmake/Layers.txt)
set(PELKO_LAYERS_NAME cmake/Layers.txt)
if(NOT CMAKE_SCRIPT_MODE_FILE)
	set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
		${PELKO_LAYERS_FILE})
endif()

function(_pelko_layers_fail message)
	message(FATAL_ERROR "${PELKO_LAYERS_NAME}: ${message}")
endfunction()

# Reads the table into global properties: PELKO_LAYER_FOLDERS in the
# table's order; for each folder PELKO_LAYER_PIECE:<folder> and
# PELKO_LAYER_USES:<folder>. A folder that uses one not named above it
# stops the configuration.
function(pelko_read_layers)
	file(STRINGS ${PELKO_LAYERS_FILE} lines)
	set(folders)
	foreach(line IN LISTS lines)
		string(STRIP "${line}" line)
		if(line STREQUAL "" OR line MATCHES "^#" OR line MATCHES "^headers[ \t]")
			continue()
		endif()
		string(REPLACE "|" ";" fields "${line}")
		list(LENGTH fields count)
		if(NOT count EQUAL 4)
			_pelko_layers_fail("not a line of the table: ${line}")
		endif()
		list(GET fields 0 folder)
		list(GET fields 1 piece)
		list(GET fields 2 uses)
		string(STRIP "${folder}" folder)
		string(STRIP "${piece}" piece)
		separate_arguments(uses UNIX_COMMAND "${uses}")
		list(REMOVE_ITEM uses "-")
		if(folder IN_LIST folders)
			_pelko_layers_fail("${folder} is named twice")
		endif()
		foreach(used IN LISTS uses)
			if(NOT used IN_LIST folders)
				_pelko_layers_fail("${folder} uses ${used}, which is not "
					"named above it")
			endif()
		endforeach()
		list(APPEND folders ${folder})
		set_property(GLOBAL PROPERTY PELKO_LAYER_PIECE:${folder} ${piece})
		set_property(GLOBAL PROPERTY PELKO_LAYER_USES:${folder} ${uses})
	endforeach()
	set_property(GLOBAL PROPERTY PELKO_LAYER_FOLDERS ${folders})
endfunction()

# The folder of the tree the calling CMakeLists.txt is in, as the table
# names it.
function(pelko_layer_folder out)
	file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}
		${CMAKE_CURRENT_SOURCE_DIR})
	get_property(folders GLOBAL PROPERTY PELKO_LAYER_FOLDERS)
	if(NOT folder IN_LIST folders)
		_pelko_layers_fail("${folder} is not in the table")
	endif()
	set(${out} ${folder} PARENT_SCOPE)
endfunction()

# The pieces a folder links: those of the folders it uses; through a used
# folder that makes no piece, the pieces of the folders that one uses. A
# folder the tree does not hold (yet) has no piece to link.
function(pelko_layer_pieces folder out)
	set(pieces)
	get_property(uses GLOBAL PROPERTY PELKO_LAYER_USES:${folder})
	foreach(used IN LISTS uses)
		get_property(piece GLOBAL PROPERTY PELKO_LAYER_PIECE:${used})
		if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${used})
			continue()
		elseif(piece STREQUAL "-")
			pelko_layer_pieces(${used} below)
			list(APPEND pieces ${below})
		else()
			list(APPEND pieces ${piece})
		endif()
	endforeach()
	list(REMOVE_DUPLICATES pieces)
	set(${out} ${pieces} PARENT_SCOPE)
endfunction()

# Every folder a folder may include, its own and those below it.
function(pelko_layer_reach folder out)
	set(reach ${folder})
	get_property(uses GLOBAL PROPERTY PELKO_LAYER_USES:${folder})
	foreach(used IN LISTS uses)
		pelko_layer_reach(${used} below)
		list(APPEND reach ${below})
	endforeach()
	list(REMOVE_DUPLICATES reach)
	set(${out} ${reach} PARENT_SCOPE)
endfunction()

# The piece the table gives the calling folder must be the one it makes.
function(pelko_layer_check_piece target)
	pelko_layer_folder(folder)
	get_property(piece GLOBAL PROPERTY PELKO_LAYER_PIECE:${folder})
	if(NOT piece STREQUAL target)
		_pelko_layers_fail("${folder} makes ${target}, the table names "
			"${piece}")
	endif()
endfunction()

# Stops the configuration when a folder of the tree that holds sources or
# a CMakeLists.txt is not in the table: its includes would go unchecked and
# its place among the layers would be a guess.
function(pelko_check_layer_folders)
	get_property(folders GLOBAL PROPERTY PELKO_LAYER_FOLDERS)
	_pelko_unlisted_folders(${PROJECT_SOURCE_DIR} "${folders}" missing)
	if(missing)
		list(JOIN missing ", " names)
		_pelko_layers_fail("not in the table: ${names}; give each a line "
			"with the folders it uses")
	endif()
endfunction()

function(_pelko_unlisted_folders dir folders out)
	set(missing)
	file(GLOB children LIST_DIRECTORIES true ${dir}/*)
	foreach(child IN LISTS children)
		if(NOT IS_DIRECTORY ${child})
			continue()
		endif()
		file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${child})
		get_filename_component(name ${child} NAME)
		if(name MATCHES "^\\." OR name STREQUAL "private"
				OR name STREQUAL "fixtures"
				OR (NOT folder MATCHES "/" AND name MATCHES "^build"))
			continue()
		endif()
		file(GLOB sources ${child}/*.h ${child}/*.cpp ${child}/CMakeLists.txt)
		if(sources AND NOT folder IN_LIST folders)
			list(APPEND missing ${folder})
		endif()
		_pelko_unlisted_folders(${child} "${folders}" below)
		list(APPEND missing ${below})
	endforeach()
	set(${out} ${missing} PARENT_SCOPE)
endfunction()

# True when a folder's CMakeLists.txt added the folder itself already.
function(_pelko_added_by_parent folder out)
	set(added FALSE)
	get_property(done GLOBAL PROPERTY PELKO_LAYER_ADDED)
	get_filename_component(parent ${folder} DIRECTORY)
	while(parent AND NOT added)
		if(parent IN_LIST done)
			get_property(subfolders DIRECTORY ${PROJECT_SOURCE_DIR}/${parent}
				PROPERTY SUBDIRECTORIES)
			if(${PROJECT_SOURCE_DIR}/${folder} IN_LIST subfolders)
				set(added TRUE)
			endif()
		endif()
		get_filename_component(parent ${parent} DIRECTORY)
	endwhile()
	set(${out} ${added} PARENT_SCOPE)
endfunction()

# Adds the folders of the table in its order: the tests' below build/tests
# (tests/CMakeLists.txt adds them), the benchmarks' in build/bench, every
# other folder's below build/lib. A folder its parent's CMakeLists.txt adds
# is left to it. A macro: what a folder sets for the folders after it
# stays in sight of them.
macro(pelko_add_layer_folders)
	get_property(_pelko_folders GLOBAL PROPERTY PELKO_LAYER_FOLDERS)
	foreach(_pelko_folder IN LISTS _pelko_folders)
		_pelko_added_by_parent(${_pelko_folder} _pelko_added)
		if(_pelko_folder MATCHES "^tests/" OR _pelko_added
				OR NOT EXISTS ${PROJECT_SOURCE_DIR}/${_pelko_folder}/CMakeLists.txt)
			continue()
		endif()
		if(_pelko_folder STREQUAL "tests" OR _pelko_folder STREQUAL "bench")
			add_subdirectory(${_pelko_folder})
		else()
			add_subdirectory(${_pelko_folder} ${PELKO_LIB_DIR}/${_pelko_folder})
		endif()
		set_property(GLOBAL APPEND PROPERTY PELKO_LAYER_ADDED ${_pelko_folder})
	endforeach()
endmacro()
