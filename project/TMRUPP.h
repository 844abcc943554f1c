// The project history: copies of the most recently used projects, the
// newest first, at most a set number and no two of one project name. It
// fills a menu with one item per project, each carrying the whole project
// as "ProjProj", and stores itself as a settings file.
#ifndef T_MRUPP_H
#define T_MRUPP_H

#include "lib/TArchivable.h"
#include "project/TProjProf.h"

#include <List.h>
#include <Message.h>

#include <vector>

class BHandler;
class BMenu;

class TMRUPP : public TArchivable {
public:
	// An empty history keeping at most 5, without target or template.
						TMRUPP();
	// Deletes every entry and the template.
	virtual				~TMRUPP();

	// "exPP" messages, one per entry, the oldest first; none when empty.
	// Always true.
	virtual	bool		Archive(BMessage* archive) override;
	// Replaces the entries by those of archive, each loaded entry going
	// to the front, so a saved history comes back in its order. Always
	// true.
	virtual	bool		Unarchive(const BMessage& archive) override;

	// SetMaxMRUPP(max), then SetMessage(message), SetTgtHandler(handler)
	// and SetTgtMenu(menu).
			void		SetOptions(int32 max, BHandler* handler, BMenu* menu,
							BMessage* message);
	// max is kept within 1 to 20; the oldest entries beyond it go at once.
			void		SetMaxMRUPP(int32 max);
	// Takes message (the items' template), deleting the one before.
			void		SetMessage(BMessage* message);
	// Neither is owned.
			void		SetTgtHandler(BHandler* handler);
			void		SetTgtMenu(BMenu* menu);

	// Puts a copy of p at the front; an entry of p's name is replaced,
	// and the oldest entry falls off a full history.
			void		AddMRUPP(const TProjProf& p);
	// Takes the first entry equal to p (by name), or the one at index, out
	// of the history and hands it to the caller, who deletes it; NULL when
	// there is none.
			TProjProf*	RemoveMRUPP(const TProjProf& p);
			TProjProf*	RemoveMRUPP(int32 index);
	// The entry at index, still the history's; NULL out of range. The
	// menu keeps each entry's archive, the one loaded or the one made at
	// the first generation, until the entry leaves: an entry changed in
	// place is added again to show.
			TProjProf*	MRUPPAt(int32 index) const;
	// The index of the first entry equal to p (by name), or -1.
			int32		FindMRUPP(const TProjProf& p) const;
	// Deletes entries from the end while there are more than the maximum.
			void		DeleteExtraMRUPP();
			int32		CountMRUPPs() const;
	// Deletes every entry.
			void		ClearMRUPP();

	// Rebuilds the items above the target menu's first empty-labelled item
	// (the separator): one per entry, "1"…"9", "A"…"K", the separator
	// text and the project's name (or the untitled text); enables the item
	// after the separator only when there are entries, and targets every
	// item at the handler. The target menu, or NULL when none is set.
			BMenu*		GenerateMenu();

	// Makes the history file's bytes now, while the program has time, so
	// that the save at quit only writes them. They serve while no entry
	// comes or goes and no folder may have moved since (a save checks);
	// they cost their size in memory.
			void		PrepareSave();
	// Whether a save now writes the bytes made ahead.
			bool		IsSavePrepared();

protected:
	virtual	bool		PreparedContent(const void** data, size_t* size)
							override;

private:
			void		_ForgetPrepared();
			void		_InsertEntry(TProjProf* entry);
			TProjProf*	_TakeEntry(int32 index);
			void		_DeleteEntry(int32 index);
			const BMessage& _ArchiveAt(int32 index);
			void		_RemoveMenuEntries();
			void		_AddMenuEntry(int32 index);
	static	char		_EntryCharacter(int32 index);

			int32		fMaxMRUPP;
			BHandler*	fTgtHandler;
	// TProjProf pointers, owned; index 0 the most recent.
			BList		fProjList;
	// Beside each entry, its archive for the menu's items (BMessage
	// pointers, owned), NULL until a menu needs it.
			BList		fArchives;
			BMenu*		fTgtMenu;
	// Owned.
			BMessage*	fItemMessage;
	// The file's bytes PrepareSave made, and the folder paths' version
	// they were made at; empty when an entry changed since.
			std::vector<char> fPrepared;
			uint64		fPreparedVersion;
};

#endif	// T_MRUPP_H
