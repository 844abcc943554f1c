// A project: the source items in list order, the destination path, the
// project name and the texts of the view's three editing fields. The
// profile owns its items; every copy is deep.
#ifndef T_PROJ_PROF_H
#define T_PROJ_PROF_H

#include "project/TCPelkoSItem.h"

#include <List.h>
#include <Message.h>
#include <String.h>

// The field of a message that carries a project archive: the history's
// items, the main view's request to add its project.
extern const char gcProjProjField[];

class TProjProf {
public:
						TProjProf();
						TProjProf(const TProjProf& other);
						~TProjProf();

			TProjProf&	operator=(const TProjProf& other);

	// Profiles are the same project when their names are equal, byte for
	// byte; nothing else is compared.
			bool		operator==(const TProjProf& other) const;

	// Removes and destroys every item, the last first.
			void		DeleteAllSItem();

	// The project archive: "rxDe", "rxPN", "rzRI", "rxRN", "rxSr" (all
	// strings, always present), then one source record per item as the
	// messages "rxSI", absent without items. msg's what is left alone.
	// True when every field was added.
			bool		Archive(BMessage* msg) const;
	// Replaces the items by those of the archive; a string missing from it
	// keeps its member's value. True only when every field of the profile
	// and of every source record was found.
			bool		Unarchive(const BMessage& msg);

	// Copies the string field name into out when it is there; answers the
	// lookup's status.
			status_t	FindString(const BMessage& msg, const char* name,
							BString* out);

	// TCPelkoSItem pointers, owned.
			BList		fSItems;
			BString		fDest;
			BString		fProjName;
			BString		fRsrcIDText;
			BString		fRsrcNameText;
			BString		fSrcText;

private:
			TCPelkoSItem* SItemAt(int32 index) const;
			bool		AddSItemRecord(BMessage* msg, const TCPelkoSItem& item)
							const;
			bool		UnarchiveSItems(const BMessage& msg);
};

#endif	// T_PROJ_PROF_H
