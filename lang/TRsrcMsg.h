// Reads a named flattened message either from the application's own
// resources (a 'RAWT' resource of that name holds the flattened message
// itself) or from a file (a flattened outer message whose message field
// of that name holds it).
#ifndef T_RSRC_MSG_H
#define T_RSRC_MSG_H

#include <Entry.h>
#include <Message.h>

class TRsrcMsg {
public:
						TRsrcMsg();

	// From now on reads from the file entry; always true.
			bool		SetTo(const BEntry& entry);
	// From now on reads from the application's resources; always true.
			bool		Unset();

	// True when the message was found and read whole into out. On false,
	// out may have been emptied but holds nothing half read.
			bool		GetMessage(const char* name, BMessage* out);
			bool		GetMessageFromRsrc(const char* name, BMessage* out);
			bool		GetMessageFromFlattened(const char* name,
							BMessage* out);

	// A catalog is a few kilobytes; a file far larger is not one, and is
	// refused before it is read into memory.
	static	const off_t	kMaxFileSize = 16 * 1024 * 1024;

private:
			bool		fFromFile;
			BEntry		fEntry;
};

#endif	// T_RSRC_MSG_H
