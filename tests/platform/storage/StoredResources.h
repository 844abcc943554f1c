// What a resource file holds, read back through BResources, and the type
// it carries, for tests to compare with what they expect.
#ifndef PELKO_STORED_RESOURCES_H
#define PELKO_STORED_RESOURCES_H

#include <SupportDefs.h>

#include <ostream>
#include <string>
#include <vector>

namespace pelko_test {

struct StoredResource {
	type_code	type;
	int32		id;
	std::string	name;
	std::string	data;

	bool operator==(const StoredResource&) const = default;
};

void PrintTo(const StoredResource& resource, std::ostream* out);

// Every resource of the file, in its order; fails the calling test when
// the file cannot be read.
std::vector<StoredResource> StoredResources(const std::string& path);

// The MIME type the file carries; "" for none.
std::string MimeTypeOf(const std::string& path);

}	// namespace pelko_test

#endif	// PELKO_STORED_RESOURCES_H
