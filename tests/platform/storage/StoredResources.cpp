/*
 * Reads resources and a MIME type back through the Storage Kit into values that own their data,
 * and prints a resource by its size, not its bytes.
 */
#include "platform/storage/StoredResources.h"

#include <File.h>
#include <Node.h>
#include <NodeInfo.h>
#include <Resources.h>

#include <gtest/gtest.h>

namespace pelko_test {

void
PrintTo(const StoredResource& resource, std::ostream* out)
{
	*out << "{" << std::hex << resource.type << std::dec << ", "
		<< resource.id << ", \"" << resource.name << "\", "
		<< resource.data.size() << " bytes}";
}


std::vector<StoredResource>
StoredResources(const std::string& path)
{
	std::vector<StoredResource> stored;
	BFile file(path.c_str(), B_READ_ONLY);
	BResources resources;
	// EXPECT, because ASSERT needs a function that returns void; after a failure the loop below
	// still runs.
	EXPECT_EQ(resources.SetTo(&file), B_OK) << path;
	type_code type;
	int32 id;
	const char* name;
	size_t size;
	for (int32 i = 0; resources.GetResourceInfo(i, &type, &id, &name, &size);
			i++) {
		std::string data(size, '\0');
		// An empty resource needs no read: its string already has size 0.
		if (size > 0)
			resources.ReadResource(type, id, data.data(), 0, size);
		stored.push_back(StoredResource{type, id, name, data});
	}
	return stored;
}


std::string
MimeTypeOf(const std::string& path)
{
	BNode node(path.c_str());
	BNodeInfo info(&node);
	// Starts as "", which is returned if GetType stores nothing.
	char type[B_MIME_TYPE_LENGTH] = "";
	info.GetType(type);
	return type;
}

}	// namespace pelko_test
