# The application's resources, compiled from resources/:
#   build/CPelko.rsrc      identity, icons and the built-in Japanese catalog,
#                          attached to the program after it is linked
#   build/CPelko_Eng.llm   the English catalog file beside the program
#   build/CPelko.htm       the help document beside the program
set(PELKO_RESOURCE_SOURCE_DIR ${CMAKE_SOURCE_DIR}/resources)
set(PELKO_APP_RSRC ${CMAKE_BINARY_DIR}/CPelko.rsrc)
set(PELKO_ENGLISH_CATALOG ${CMAKE_BINARY_DIR}/CPelko_Eng.llm)
set(PELKO_HELP_DOCUMENT ${CMAKE_BINARY_DIR}/CPelko.htm)

set(PELKO_APP_RSRC_SOURCES
	${PELKO_RESOURCE_SOURCE_DIR}/app_info.txt
	${PELKO_RESOURCE_SOURCE_DIR}/icon_large.txt
	${PELKO_RESOURCE_SOURCE_DIR}/icon_mini.txt
	${PELKO_RESOURCE_SOURCE_DIR}/catalog_ja.txt)

add_custom_command(OUTPUT ${PELKO_APP_RSRC}
	COMMAND mkresources app ${PELKO_APP_RSRC} ${PELKO_APP_RSRC_SOURCES}
	DEPENDS mkresources ${PELKO_APP_RSRC_SOURCES}
	COMMENT "Compiling the application's resources"
	VERBATIM)
add_custom_command(OUTPUT ${PELKO_ENGLISH_CATALOG}
	COMMAND mkresources catalog ${PELKO_ENGLISH_CATALOG}
		${PELKO_RESOURCE_SOURCE_DIR}/catalog_en.txt
	DEPENDS mkresources ${PELKO_RESOURCE_SOURCE_DIR}/catalog_en.txt
	COMMENT "Compiling the English catalog"
	VERBATIM)
add_custom_command(OUTPUT ${PELKO_HELP_DOCUMENT}
	COMMAND ${CMAKE_COMMAND} -E copy
		${PELKO_RESOURCE_SOURCE_DIR}/CPelko.htm ${PELKO_HELP_DOCUMENT}
	DEPENDS ${PELKO_RESOURCE_SOURCE_DIR}/CPelko.htm
	COMMENT "Copying the help document"
	VERBATIM)
add_custom_target(pelko_resources ALL
	DEPENDS ${PELKO_APP_RSRC} ${PELKO_ENGLISH_CATALOG} ${PELKO_HELP_DOCUMENT})

# The program carries its resources the way the original platform kept
# them: appended to its executable. Relinking after a change of the
# resources makes sure the attached copy is never stale.
function(pelko_attach_resources target)
	add_dependencies(${target} pelko_resources)
	set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
		${PELKO_APP_RSRC})
	add_custom_command(TARGET ${target} POST_BUILD
		COMMAND rsrc attach $<TARGET_FILE:${target}> ${PELKO_APP_RSRC}
		COMMENT "Attaching the resources to ${target}"
		VERBATIM)
endfunction()

if(TARGET CPelko)
	pelko_attach_resources(CPelko)
endif()

if(PELKO_TESTS)
	# A program for the tests to attach resources to: it prints what it
	# finds among its own resources.
	add_executable(attach_probe ${CMAKE_SOURCE_DIR}/tests/tools/attach_probe.cpp)
	target_link_libraries(attach_probe PRIVATE be)
	set_target_properties(attach_probe PROPERTIES
		RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)

	# The tests that run the tools or read the built files need them built
	# first; the test targets exist only once the whole tree is read.
	function(pelko_resource_test_dependencies)
		foreach(test RsrcTest BuiltResourcesTest)
			if(TARGET ${test})
				add_dependencies(${test} rsrc attach_probe pelko_resources)
			endif()
		endforeach()
	endfunction()
	cmake_language(DEFER CALL pelko_resource_test_dependencies)

	# The tests of the catalogs and of the windows that show catalog texts
	# run as the program does: with the application's resources attached
	# to their own executable, where BApplication::AppResources finds the
	# built-in catalog. A test named ...WithoutResourcesTest is left bare on
	# purpose: it checks what the program does when they are missing.
	function(pelko_attach_resources_to_tests)
		file(GLOB resource_test_files CONFIGURE_DEPENDS
			${CMAKE_SOURCE_DIR}/tests/lang/*Test.cpp
			${CMAKE_SOURCE_DIR}/tests/prefs/*Test.cpp
			${CMAKE_SOURCE_DIR}/tests/framework/*Test.cpp
			${CMAKE_SOURCE_DIR}/tests/mainwin/*Test.cpp
			${CMAKE_SOURCE_DIR}/tests/project/*Test.cpp
			${CMAKE_SOURCE_DIR}/tests/app/*Test.cpp)
		list(FILTER resource_test_files EXCLUDE REGEX "WithoutResourcesTest\\.cpp$")
		foreach(test_file ${resource_test_files})
			get_filename_component(test ${test_file} NAME_WE)
			if(TARGET ${test})
				add_dependencies(${test} rsrc)
				pelko_attach_resources(${test})
			endif()
		endforeach()
	endfunction()
	cmake_language(DEFER CALL pelko_attach_resources_to_tests)
endif()
