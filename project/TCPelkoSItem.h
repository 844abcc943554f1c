// One source: an image file, the resource ID under which its bytes are
// stored and the resource name they carry; shown in the source list as
// "path , ID , name".
#ifndef TCPELKO_S_ITEM_H
#define TCPELKO_S_ITEM_H

#include <Entry.h>
#include <Message.h>
#include <Path.h>
#include <String.h>
#include <StringItem.h>

class TCPelkoSItem : public BStringItem {
public:
	// An item with an unset reference, ID 0, an empty name and text.
						TCPelkoSItem();
						TCPelkoSItem(const entry_ref& ref, int32 id,
							const char* name);
	// Copies share nothing with the original.
						TCPelkoSItem(const TCPelkoSItem& other);
	virtual				~TCPelkoSItem();

			TCPelkoSItem& operator=(const TCPelkoSItem& other);

	// Rebuilds the shown text from the members; the caller redraws the
	// list that shows the item.
			void		UpdateText();

	// The absolute path of fRef (a link at its end not followed); unset
	// when the reference does not resolve.
			BPath		FullPath() const;

	// The source record: "rzRI" (int32), "rxRf" (the path, "" when the
	// reference does not resolve) and "rxRN" (string). True when all
	// three were added.
			bool		Archive(BMessage* msg) const;
	// Each field present replaces its member; a path that does not
	// resolve leaves fRef as it was. True only when all three were found.
			bool		Unarchive(const BMessage& msg);

	// Open to the main view and the project profile, which change them
	// directly and then call UpdateText.
			int32		fRsrcID;
			entry_ref	fRef;
			BString		fRsrcName;

private:
	// The shown text, with path as fRef's.
			void		_SetText(const char* path);
	// fRef's path now: the one shown when it still leads there.
			BString		_CurrentPath() const;

	// The text starts with this many bytes of fRef's path, as it was when
	// the text was made.
			int32		fPathLength;
};

#endif	// TCPELKO_S_ITEM_H
