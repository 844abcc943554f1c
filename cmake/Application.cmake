# The application's code, below its main: one static library that the
# program, the tests and the benchmarks link.
set(PELKO_APP_FOLDERS lib lang settings project framework prefs mainwin app)

set(PELKO_APP_SOURCES)
foreach(folder ${PELKO_APP_FOLDERS})
	file(GLOB folder_sources CONFIGURE_DEPENDS
		${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
	list(APPEND PELKO_APP_SOURCES ${folder_sources})
endforeach()
list(FILTER PELKO_APP_SOURCES EXCLUDE REGEX "/app/main\\.cpp$")

add_library(pelko STATIC ${PELKO_APP_SOURCES})
target_include_directories(pelko PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(pelko PUBLIC be)

# The program: build/CPelko, which carries its resources and finds its
# English catalog and help document beside it (cmake/Resources.cmake).
add_executable(CPelko ${CMAKE_SOURCE_DIR}/app/main.cpp)
target_link_libraries(CPelko PRIVATE pelko)
