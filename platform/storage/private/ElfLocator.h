// Finds where the resources of an ELF file begin: after everything the
// ELF headers describe, rounded up to the file's segment alignment.
#ifndef _ELF_LOCATOR_H
#define _ELF_LOCATOR_H

#include <DataIO.h>
#include <SupportDefs.h>

namespace BPrivate {

class ElfLocator {
public:
	struct Extent {
		// The end of the ELF data: the largest end of the headers, the
		// header tables, the sections with contents and the segments.
		uint64			dataEnd = 0;
		// The largest segment alignment, at least 32.
		uint64			alignment = 0;
		// dataEnd rounded up to alignment.
		uint64			resourcesStart = 0;
	};

	// True when the bytes begin with the ELF magic.
	static	bool		IsElf(const uint8* bytes, size_t size);

	// Reads the ELF headers of io (a file of fileSize bytes). B_BAD_DATA
	// for anything that is not a little-endian ELF32 or ELF64 file or whose
	// headers point outside the file, or whose segment alignment is not a
	// power of two or larger than linkers use (4 MiB).
	static	status_t	Locate(BPositionIO& io, uint64 fileSize,
							Extent* extent);
};

}	// namespace BPrivate

#endif	// _ELF_LOCATOR_H
