// A row of a file panel's list: one entry of the folder shown, with a
// small folder or page before its name.
#ifndef _PELKO_FILE_PANEL_ENTRY_ITEM_H
#define _PELKO_FILE_PANEL_ENTRY_ITEM_H

#include <string>

#include <Entry.h>
#include <ListItem.h>

namespace BPrivate {

class FilePanelEntryItem : public BListItem {
public:
							FilePanelEntryItem(const entry_ref& ref,
								const char* name, bool isFolder);
	virtual					~FilePanelEntryItem();

			const entry_ref& Ref() const { return fRef; }
			const char*		Name() const { return fName.c_str(); }
	// A folder, or a link that leads to one.
			bool			IsFolder() const { return fIsFolder; }

	virtual	void			DrawItem(BView* owner, BRect frame,
								bool complete = false);
	virtual	void			Update(BView* owner, const BFont* font);

	// Folders first, then by name without regard to case.
	static	bool			Before(const FilePanelEntryItem* a,
								const FilePanelEntryItem* b);

private:
			void			_DrawIcon(BView* owner, BRect icon) const;

			entry_ref		fRef;
			std::string		fName;
			bool			fIsFolder;
};

}	// namespace BPrivate

#endif	// _PELKO_FILE_PANEL_ENTRY_ITEM_H
