# What runs on the desktop display: the program, the desktop tests in
# tests/desktop/ (each under an X server of its own, started by the test)
# with their drag source, and the first-frame benchmark. The targets they
# attach to are made further on, so the links are made once the whole
# tree is read.

# Starts a private Xvfb; shared by the desktop tests and the benchmark.
add_library(pelko_xvfb STATIC ${CMAKE_SOURCE_DIR}/tests/desktop/XvfbServer.cpp)
target_include_directories(pelko_xvfb PUBLIC ${CMAKE_SOURCE_DIR}/tests)

if(PELKO_TESTS)
	# The tests drive the server as another program would: Xlib and XTEST.
	pkg_check_modules(PELKO_X11 REQUIRED IMPORTED_TARGET x11 xtst)

	add_library(pelko_xclient STATIC ${CMAKE_SOURCE_DIR}/tests/desktop/XClient.cpp)
	target_include_directories(pelko_xclient PUBLIC ${CMAKE_SOURCE_DIR}/tests)
	target_link_libraries(pelko_xclient PRIVATE PkgConfig::PELKO_X11
		PkgConfig::PELKO_DRAWING)

	# The drag source, and a program that opens the desktop display as the
	# program's main does, for the test of what happens without one.
	add_executable(xdnd_source ${CMAKE_SOURCE_DIR}/tests/desktop/xdnd_source.cpp)
	target_link_libraries(xdnd_source PRIVATE PkgConfig::PELKO_X11)
	add_executable(display_probe
		${CMAKE_SOURCE_DIR}/tests/desktop/display_probe.cpp)
	target_link_libraries(display_probe PRIVATE be_sdl)
	set_target_properties(xdnd_source display_probe PROPERTIES
		RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
endif()

function(pelko_desktop_links)
	if(TARGET CPelko)
		target_link_libraries(CPelko PRIVATE be_sdl)
	endif()
	if(TARGET first_frame)
		target_link_libraries(first_frame PRIVATE be_sdl pelko_xvfb)
	endif()
	# Times the program itself from outside, as the desktop tests drive it.
	if(TARGET program_cycle)
		if(TARGET pelko_xclient)
			target_link_libraries(program_cycle PRIVATE pelko_xvfb
				pelko_xclient)
			target_compile_definitions(program_cycle PRIVATE
				PELKO_BINARY_DIR="${CMAKE_BINARY_DIR}")
			add_dependencies(program_cycle CPelko)
		else()
			set_target_properties(program_cycle PROPERTIES
				EXCLUDE_FROM_ALL TRUE)
		endif()
	endif()
	file(GLOB desktop_tests ${CMAKE_SOURCE_DIR}/tests/desktop/*Test.cpp)
	foreach(test_file ${desktop_tests})
		get_filename_component(test_name ${test_file} NAME_WE)
		if(NOT TARGET ${test_name})
			continue()
		endif()
		target_link_libraries(${test_name} PRIVATE be_sdl pelko_xvfb
			pelko_xclient PkgConfig::PELKO_SDL2)
		add_dependencies(${test_name} xdnd_source display_probe rsrc)
		# The test of the program runs build/CPelko itself.
		if(TARGET CPelko)
			add_dependencies(${test_name} CPelko)
		endif()
		# The windows show the program's icon from its own resources.
		if(COMMAND pelko_attach_resources)
			pelko_attach_resources(${test_name})
		endif()
	endforeach()
endfunction()
cmake_language(DEFER CALL pelko_desktop_links)
