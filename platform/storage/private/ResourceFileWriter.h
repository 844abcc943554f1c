// Lays resources out exactly as the x86 resource format wants them and
// writes them: the administrative sections filled with the pattern, the
// data contiguous in index order, the info table grouped by type in the
// order each type first appears, with its checksum.
#ifndef _RESOURCE_FILE_WRITER_H
#define _RESOURCE_FILE_WRITER_H

#include <DataIO.h>
#include <SupportDefs.h>

#include <vector>

#include "ResourceEntry.h"

namespace BPrivate {

class ResourceFileWriter {
public:
	// Where everything goes, relative to the start of the resources.
	struct Layout {
		uint64			dataOffset = 0;
		std::vector<uint64> offsets;
		uint64			dataEnd = 0;
		std::vector<uint8> infoTable;
		uint64			end = 0;
	};

	// Where the resources go in the target file.
	struct Placement {
		uint64			start = 0;
		// Write the four bytes that mark a standalone file at offset 0.
		bool			standalone = true;
		// For an ELF file: the end of its own data; the bytes up to start
		// are written as zeros.
		uint64			hostEnd = 0;
	};

	// Computes the layout of entries (in index order) without any I/O.
	// B_FILE_TOO_LARGE when something would not fit the format's 32-bit
	// offsets; B_NAME_TOO_LONG for a name whose size does not fit 16 bits.
	static	status_t	Plan(const std::vector<ResourceEntry>& entries,
							Layout* layout);

	// The header, the index section and the unknown section.
	static	std::vector<uint8> AdminImage(
							const std::vector<ResourceEntry>& entries,
							const Layout& layout);

	// Writes entries to target at placement. Each entry's data is read
	// from source at its offset; source may be target itself, in which case
	// the data is moved into place without ever overwriting data not yet
	// moved. On success the entries' offsets are their new absolute
	// positions in target and the target ends with the resources.
	static	status_t	Write(BPositionIO& target,
							const Placement& placement, BPositionIO& source,
							std::vector<ResourceEntry>& entries);

private:
	static	bool		_CanMoveInPlace(
							const std::vector<ResourceEntry>& entries);
	static	status_t	_MoveInPlace(BPositionIO& io, uint64 start,
							const std::vector<ResourceEntry>& entries,
							const Layout& layout);
	static	status_t	_MoveThroughTemporary(BPositionIO& io, uint64 start,
							const std::vector<ResourceEntry>& entries,
							const Layout& layout);
	static	status_t	_Copy(BPositionIO& target, uint64 start,
							BPositionIO& source,
							const std::vector<ResourceEntry>& entries,
							const Layout& layout);
};

}	// namespace BPrivate

#endif	// _RESOURCE_FILE_WRITER_H
