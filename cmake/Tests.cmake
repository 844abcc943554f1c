# One test program per test file: tests/<folder>/<Name>Test.cpp becomes
# build/tests/<Name>Test, registered with CTest test by test.
find_package(GTest REQUIRED)
include(GoogleTest)

file(GLOB_RECURSE PELKO_TEST_SUPPORT CONFIGURE_DEPENDS
	${CMAKE_SOURCE_DIR}/tests/common/*.cpp)
# An object library, so that every test program holds all of it, the
# choice of the headless display included, whatever it calls.
add_library(pelko_test_support OBJECT ${PELKO_TEST_SUPPORT})
target_include_directories(pelko_test_support PUBLIC ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(pelko_test_support PUBLIC pelko GTest::gtest GTest::gmock)
target_compile_definitions(pelko_test_support PUBLIC
	PELKO_TESTDATA_DIR="${PELKO_TESTDATA_DIR}"
	PELKO_BINARY_DIR="${CMAKE_BINARY_DIR}"
	PELKO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

file(GLOB_RECURSE PELKO_TEST_FILES CONFIGURE_DEPENDS
	${CMAKE_SOURCE_DIR}/tests/*Test.cpp)
foreach(test_file ${PELKO_TEST_FILES})
	get_filename_component(test_name ${test_file} NAME_WE)
	add_executable(${test_name} ${test_file})
	set_target_properties(${test_name} PROPERTIES
		RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
	target_link_libraries(${test_name} PRIVATE pelko_test_support
		GTest::gtest_main)
	gtest_discover_tests(${test_name} DISCOVERY_TIMEOUT 60
		PROPERTIES TIMEOUT 300)
endforeach()
