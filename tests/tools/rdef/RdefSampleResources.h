// Resources of every kind a decompiled definition spells in its own way,
// with the statement each is written as: for the tests of the form chosen
// and for the round trip through the text.
#ifndef RDEF_SAMPLE_RESOURCES_H
#define RDEF_SAMPLE_RESOURCES_H

#include <SupportDefs.h>

#include <string>
#include <vector>

namespace pelko_test {

struct SampleResource {
	type_code		type;
	int32			id;
	std::string		name;
	std::string		data;
	// What the decompiler writes, without the ";" that ends it.
	std::string		statement;
};

std::vector<SampleResource> SampleResources();

// A resource file of the resources, in their order.
void WriteSampleResources(const std::string& path,
	const std::vector<SampleResource>& list);

}	// namespace pelko_test

#endif	// RDEF_SAMPLE_RESOURCES_H
