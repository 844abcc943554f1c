// The data of one resource as BResources hands it out, for tests that
// compare it with what they expect.
#ifndef PELKO_TEST_RESOURCE_DATA_H
#define PELKO_TEST_RESOURCE_DATA_H

#include <Resources.h>

#include <gtest/gtest.h>

#include <string>

namespace pelko_test {

// The resource's bytes; "" with the test failed when there is none.
inline std::string
LoadedData(BResources& resources, type_code type, int32 id)
{
	size_t size = 0;
	const void* data = resources.LoadResource(type, id, &size);
	EXPECT_NE(data, nullptr);
	return data == nullptr ? "" : std::string(static_cast<const char*>(data),
		size);
}

}	// namespace pelko_test

#endif	// PELKO_TEST_RESOURCE_DATA_H
