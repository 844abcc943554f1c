// Where resources lie in a file, for the tools that attach them to a
// program, without opening the set.
#include <Resources.h>

#include <DataIO.h>
#include <Errors.h>

#include "ElfLocator.h"
#include "ResourceFileReader.h"
#include "ResourceIO.h"


status_t
BResources::HasResourceBlock(BPositionIO* file, bool* has)
{
	if (file == nullptr || has == nullptr)
		return B_BAD_VALUE;
	BPrivate::ResourceFileReader reader;
	const status_t status = reader.Read(*file);
	if (status == B_OK)
		*has = reader.HasResourceBlock();
	return status;
}


status_t
BResources::LocateInElf(BPositionIO* file, uint64* hostEnd, uint64* start)
{
	if (file == nullptr || hostEnd == nullptr || start == nullptr)
		return B_BAD_VALUE;
	uint64 size = 0;
	status_t status = BPrivate::resource_io::stream_size(*file, &size);
	BPrivate::ElfLocator::Extent extent;
	if (status == B_OK)
		status = BPrivate::ElfLocator::Locate(*file, size, &extent);
	if (status != B_OK)
		return status;
	*hostEnd = extent.dataEnd;
	*start = extent.resourcesStart;
	return B_OK;
}


status_t
BResources::CopyHost(BPositionIO* from, BPositionIO* to, uint64 size)
{
	if (from == nullptr || to == nullptr)
		return B_BAD_VALUE;
	return BPrivate::resource_io::copy_range(*from, 0, *to, 0, size);
}
