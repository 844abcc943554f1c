// Reads the resources of a standalone resource file, of an ELF file or of
// the PowerPC version's files (standalone or in a PEF container) into a
// list of entries (type, ID, name, where the data lies). Reads only the
// administrative parts; the data stays in the file until someone asks.
#ifndef _RESOURCE_FILE_READER_H
#define _RESOURCE_FILE_READER_H

#include <DataIO.h>
#include <SupportDefs.h>

#include <vector>

#include "ResourceEntry.h"
#include "ResourceFormat.h"

namespace BPrivate {

class ResourceFileReader {
public:
	typedef resource_format::host_kind Host;
	typedef resource_format::byte_order ByteOrder;

						ResourceFileReader();

	// Reads io, a whole file. B_BAD_DATA for a file that is neither empty,
	// nor a resource file, nor an executable of a kind above, and for a
	// damaged one; the stream's error when reading fails.
			status_t	Read(BPositionIO& io);

			Host		HostKind() const { return fHost; }
	// The byte order of the file's own structure; the data of the entries
	// is as the file stores it.
			ByteOrder	Order() const { return fOrder; }
			uint64		FileSize() const { return fFileSize; }
	// Where the resources start (or would start, for a file without any).
			uint64		ResourcesStart() const { return fStart; }
	// For an executable: where its own contents end (for an ELF file,
	// before the padding up to ResourcesStart).
			uint64		HostEnd() const { return fHostEnd; }
	// False for an empty file and for an executable with nothing appended.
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

			uint32		_Word(const uint8* bytes) const;
			status_t	_ReadBlock(BPositionIO& io);
			status_t	_ReadIndex(BPositionIO& io, uint64 blockSize,
							const uint8* indexHeader,
							std::vector<IndexSlot>* slots);
			status_t	_ReadInfoTable(BPositionIO& io, uint64 blockSize,
							uint64 infoOffset, uint64 infoSize,
							const std::vector<IndexSlot>& slots);

			Host		fHost;
			ByteOrder	fOrder;
			uint64		fFileSize;
			uint64		fStart;
			uint64		fHostEnd;
			bool		fHasBlock;
			std::vector<ResourceEntry> fEntries;
};

}	// namespace BPrivate

#endif	// _RESOURCE_FILE_READER_H
