# pelko_refresh_mime_database(<folder>)
#
# Rebuilds the shared MIME database in <folder> (<prefix>/share/mime) with
# update-mime-database, when the tool is there and the files are in their
# final place (no DESTDIR). A failure is reported; the files stay installed.
function(pelko_refresh_mime_database folder)
	if(NOT "$ENV{DESTDIR}" STREQUAL "")
		return()
	endif()
	find_program(update_mime update-mime-database)
	if(NOT update_mime)
		message(STATUS "update-mime-database not found: the file type is "
			"known once the MIME database is next rebuilt")
		return()
	endif()
	execute_process(COMMAND ${update_mime} ${folder} RESULT_VARIABLE result)
	if(NOT result EQUAL 0)
		message(WARNING "update-mime-database ${folder} failed: ${result}")
	endif()
endfunction()
