# Benchmarks print their figures; they are built, never run by the tests.
file(GLOB PELKO_BENCH_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
foreach(bench_file ${PELKO_BENCH_FILES})
	get_filename_component(bench_name ${bench_file} NAME_WE)
	add_executable(${bench_name} ${bench_file})
	set_target_properties(${bench_name} PROPERTIES
		RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
	target_link_libraries(${bench_name} PRIVATE pelko)
endforeach()
