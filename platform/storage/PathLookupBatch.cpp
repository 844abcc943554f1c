/*
 * Constructor and destructor pair BeginBatch with EndBatch on the default FolderPathCache, early
 * returns included.
 */
#include "PathLookupBatch.h"

#include "FolderPathCache.h"

namespace BPrivate {

PathLookupBatch::PathLookupBatch()
{
	FolderPathCache::Default().BeginBatch();
}


PathLookupBatch::~PathLookupBatch()
{
	FolderPathCache::Default().EndBatch();
}

}	// namespace BPrivate
