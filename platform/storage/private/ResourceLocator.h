// Tells what holds a file's resources and where they start: a standalone
// resource file (x86, or of the PowerPC version of the platform), an ELF
// file, or a PowerPC executable or library (a PEF container). The one
// place that knows how each of them is recognized.
#ifndef _RESOURCE_LOCATOR_H
#define _RESOURCE_LOCATOR_H

#include <DataIO.h>
#include <SupportDefs.h>

#include "ResourceFormat.h"

namespace BPrivate {

class ResourceLocator {
public:
	struct Location {
		resource_format::host_kind host = resource_format::kEmptyFile;
		// The byte order of the resources' own structure.
		resource_format::byte_order order
							= resource_format::byte_order::little;
		// Where the resources start, or would start in a file without any.
		uint64			start = resource_format::kStandaloneStart;
		// For an executable: where its own contents end. Up to start an ELF
		// file has padding; a PEF container has none.
		uint64			hostEnd = 0;
	};

	// Looks at io, a file of fileSize bytes. B_OK with kOtherFile for a
	// file of no kind above; B_BAD_DATA for an executable whose headers are
	// damaged or point outside the file, a PEF container of an architecture
	// other than PowerPC and a PowerPC resource file cut in its header; the
	// stream's error when reading fails.
	static	status_t	Locate(BPositionIO& io, uint64 fileSize,
							Location* location);

private:
	static	status_t	_LocatePef(BPositionIO& io, uint64 fileSize,
							Location* location);
};

}	// namespace BPrivate

#endif	// _RESOURCE_LOCATOR_H
