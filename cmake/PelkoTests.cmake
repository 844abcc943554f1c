# pelko_test_compile_options(<target>)
#
# The tests' own code is compiled without optimisation: it runs once, and
# most of the build's time went into optimising it. The code it tests
# keeps the build type's optimisation.
function(pelko_test_compile_options target)
	target_compile_options(${target} PRIVATE -O0)
endfunction()

# pelko_add_tests([RESOURCES] [LINKS <libraries>...] [DEPENDS <targets>...]
#                 [WHOLE <piece>])
#
# Every <Name>Test.cpp of the calling folder becomes the test program
# build/tests/<Name>Test, registered with CTest test by test. It links the
# pieces of the folders the table of the layers says the folder uses (what
# it tests and the test helpers below it), and GoogleTest; LINKS adds
# libraries beyond them; DEPENDS names what the tests run or read, built
# first. WHOLE links every object of a piece, not only those the tests
# call: a kit's tests prove so that the kit links on the kits below it
# alone. With RESOURCES the programs
# carry the application's resources, attached to their executable as the
# program's are, where BApplication::AppResources finds the built-in
# catalog; a test named ...WithoutResourcesTest is left bare on purpose: it
# checks what the program does when they are missing.
function(pelko_add_tests)
	cmake_parse_arguments(PARSE_ARGV 0 TESTS "RESOURCES" "WHOLE"
		"LINKS;DEPENDS")
	file(GLOB test_files CONFIGURE_DEPENDS
		${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
	set_property(GLOBAL APPEND PROPERTY PELKO_TEST_FOLDERS
		${CMAKE_CURRENT_SOURCE_DIR})
	pelko_layer_folder(folder)
	pelko_layer_pieces(${folder} below)
	# An object library's objects (the headless display's choice) reach
	# only the programs that link it themselves.
	pelko_layer_reach(${folder} reach)
	foreach(used IN LISTS reach)
		get_property(piece GLOBAL PROPERTY PELKO_LAYER_PIECE:${used})
		if(TARGET ${piece})
			get_target_property(type ${piece} TYPE)
			if(type STREQUAL "OBJECT_LIBRARY")
				list(APPEND below ${piece})
			endif()
		endif()
	endforeach()
	foreach(test_file ${test_files})
		get_filename_component(test_name ${test_file} NAME_WE)
		add_executable(${test_name} ${test_file})
		pelko_test_compile_options(${test_name})
		# A test built with other definitions (SDL's) reads the headers
		# themselves instead.
		target_precompile_headers(${test_name} REUSE_FROM pelko_test_pch)
		set_target_properties(${test_name} PROPERTIES PCH_WARN_INVALID OFF)
		target_link_libraries(${test_name} PRIVATE ${below} ${TESTS_LINKS}
			GTest::gtest_main)
		if(TESTS_WHOLE)
			target_link_options(${test_name} PRIVATE LINKER:--whole-archive
				$<TARGET_FILE:${TESTS_WHOLE}> LINKER:--no-whole-archive)
		endif()
		if(TESTS_DEPENDS)
			add_dependencies(${test_name} ${TESTS_DEPENDS})
		endif()
		if(TESTS_RESOURCES AND NOT test_name MATCHES "WithoutResourcesTest$")
			pelko_attach_resources(${test_name})
		endif()
		gtest_discover_tests(${test_name} DISCOVERY_TIMEOUT 60
			PROPERTIES TIMEOUT 300)
	endforeach()
endfunction()

# Stops the configuration when a test file lies in a folder that adds no
# tests: it would silently never run.
function(pelko_check_test_folders)
	get_property(folders GLOBAL PROPERTY PELKO_TEST_FOLDERS)
	file(GLOB_RECURSE test_files CONFIGURE_DEPENDS
		${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
	list(FILTER test_files EXCLUDE REGEX "/fixtures/")
	foreach(test_file ${test_files})
		get_filename_component(folder ${test_file} DIRECTORY)
		if(NOT folder IN_LIST folders)
			file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${test_file})
			message(FATAL_ERROR "${name} is in a folder that adds no tests: "
				"give its folder a CMakeLists.txt calling pelko_add_tests() "
				"and give the folder a line in cmake/Layers.txt")
		endif()
	endforeach()
endfunction()
