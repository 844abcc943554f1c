// The many path lookups of one act, a settings file read or written, at
// the cost of one: a batch sees every folder moved before it began, but
// while it lives, the paths this thread makes from references, and the
// references it makes from paths, may still show a folder moved since at
// its old place; the first lookup after the batch sees the move. Other
// threads are not touched, and moves made through BEntry are followed all
// the same.
#ifndef _PATH_LOOKUP_BATCH_H
#define _PATH_LOOKUP_BATCH_H

namespace BPrivate {

class PathLookupBatch {
public:
							PathLookupBatch();
							~PathLookupBatch();
							PathLookupBatch(const PathLookupBatch&) = delete;
			PathLookupBatch& operator=(const PathLookupBatch&) = delete;
};

}	// namespace BPrivate

#endif	// _PATH_LOOKUP_BATCH_H
