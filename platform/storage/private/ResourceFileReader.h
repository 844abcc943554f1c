// Reads the resources of a standalone resource file or of an ELF file into
// a list of entries (type, ID, name, where the data lies). Reads only the
// administrative parts; the data stays in the file until someone asks.
#ifndef _RESOURCE_FILE_READER_H
#define _RESOURCE_FILE_READER_H

#include <DataIO.h>
#include <SupportDefs.h>

#include <vector>

#include "ResourceEntry.h"

namespace BPrivate {

class ResourceFileReader {
public:
	enum Host {
		// An empty file: no resources yet, standalone when written.
		kEmptyFile,
		kStandalone,
		kElf
	};

						ResourceFileReader();

	// Reads io, a whole file. B_BAD_DATA for a file that is neither empty,
	// nor a resource file, nor an ELF file, and for a damaged one; the
	// stream's error when reading fails.
			status_t	Read(BPositionIO& io);

			Host		HostKind() const { return fHost; }
			uint64		FileSize() const { return fFileSize; }
	// Where the resources start (or would start, for a file without any).
			uint64		ResourcesStart() const { return fStart; }
	// For an ELF file: where its own contents end (before the padding up to
	// ResourcesStart).
			uint64		HostEnd() const { return fHostEnd; }
	// False for an empty file and for an ELF file with nothing appended.
			bool		HasResourceBlock() const { return fHasBlock; }
	// The resources in index order.
	const std::vector<ResourceEntry>& Entries() const { return fEntries; }

private:
	// An index slot before any info names it: where the data lies,
	// relative to the start of the resources. Small, because a hostile
	// index may hold millions of slots no info ever names.
	struct IndexSlot {
		uint32	offset;
		uint32	size;
	};

			status_t	_ReadBlock(BPositionIO& io);
			status_t	_ReadIndex(BPositionIO& io, uint64 blockSize,
							const uint8* indexHeader,
							std::vector<IndexSlot>* slots);
			status_t	_ReadInfoTable(BPositionIO& io, uint64 blockSize,
							uint64 infoOffset, uint64 infoSize,
							const std::vector<IndexSlot>& slots);

			Host		fHost;
			uint64		fFileSize;
			uint64		fStart;
			uint64		fHostEnd;
			bool		fHasBlock;
			std::vector<ResourceEntry> fEntries;
};

}	// namespace BPrivate

#endif	// _RESOURCE_FILE_READER_H
