# libFuzzer targets: tests/fuzz/<Name>Fuzz.cpp becomes build/fuzz/<Name>Fuzz.
# fuzz_seeds cuts the flattened messages out of the reference files.
file(GLOB PELKO_FUZZ_FILES CONFIGURE_DEPENDS
	${CMAKE_SOURCE_DIR}/tests/fuzz/*Fuzz.cpp)
foreach(fuzz_file ${PELKO_FUZZ_FILES})
	get_filename_component(fuzz_name ${fuzz_file} NAME_WE)
	add_executable(${fuzz_name} ${fuzz_file})
	set_target_properties(${fuzz_name} PROPERTIES
		RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
	target_link_options(${fuzz_name} PRIVATE -fsanitize=fuzzer)
	target_link_libraries(${fuzz_name} PRIVATE pelko)
endforeach()

add_executable(fuzz_seeds ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_seeds.cpp)
set_target_properties(fuzz_seeds PROPERTIES
	RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
