# cmake -DMANIFEST=<install_manifest.txt> -P Uninstall.cmake
#
# Removes exactly the files the install listed in its manifest, below the
# same DESTDIR as that install's (the manifest holds their final paths),
# then the program's own folder once it is empty; folders shared with other
# programs stay. The MIME database is rebuilt when the file type was among
# them.
include(${CMAKE_CURRENT_LIST_DIR}/MimeDatabase.cmake)

if(NOT MANIFEST OR NOT EXISTS "${MANIFEST}")
	message(FATAL_ERROR "nothing to uninstall: no manifest ${MANIFEST}")
endif()

file(STRINGS "${MANIFEST}" files)
set(mime_folders)
set(failed)
foreach(listed ${files})
	set(file "$ENV{DESTDIR}${listed}")
	if(NOT EXISTS "${file}" AND NOT IS_SYMLINK "${file}")
		continue()
	endif()
	message(STATUS "Removing ${file}")
	file(REMOVE "${file}")
	if(EXISTS "${file}" OR IS_SYMLINK "${file}")
		list(APPEND failed "${file}")
		continue()
	endif()
	get_filename_component(folder "${file}" DIRECTORY)
	get_filename_component(folder_name "${folder}" NAME)
	if(folder_name STREQUAL "mippleton-pelko")
		file(GLOB left "${folder}/*")
		if(NOT left)
			file(REMOVE_RECURSE "${folder}")
		endif()
	endif()
	if(folder MATCHES "/mime/packages$")
		get_filename_component(mime "${folder}" DIRECTORY)
		list(APPEND mime_folders "${mime}")
	endif()
endforeach()

# A database left with no type to describe is only what the install made
# of the program's own; it goes with it.
list(REMOVE_DUPLICATES mime_folders)
foreach(mime ${mime_folders})
	file(GLOB packages "${mime}/packages/*")
	if(NOT packages AND EXISTS "${mime}/mime.cache")
		message(STATUS "Removing the emptied MIME database ${mime}")
		file(REMOVE_RECURSE "${mime}")
	else()
		pelko_refresh_mime_database("${mime}")
	endif()
endforeach()
if(failed)
	message(FATAL_ERROR "could not remove: ${failed}")
endif()
