# The resource-file tool, also useful to users, and the compiler that turns
# the sources in resources/ into the files the build ships. Both run on the
# platform kits; build/rsrc and build/mkresources.
add_executable(rsrc ${CMAKE_SOURCE_DIR}/tools/rsrc.cpp)
target_link_libraries(rsrc PRIVATE be)

file(GLOB PELKO_MKRESOURCES_SOURCES CONFIGURE_DEPENDS
	${CMAKE_SOURCE_DIR}/tools/mkresources/*.cpp)
add_executable(mkresources ${PELKO_MKRESOURCES_SOURCES})
target_link_libraries(mkresources PRIVATE be)
