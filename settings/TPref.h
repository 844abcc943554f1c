// The user's preferences: automatic fill-in of IDs and names, and the
// interface language.
#ifndef T_PREF_H
#define T_PREF_H

#include "settings/CPelkoDefs.h"
#include "lib/TArchivable.h"

#include <atomic>

class TPref : public TArchivable {
public:
						TPref();
	virtual				~TPref();

	// "pbAF" (bool), then "pxLg" (int32).
	virtual	bool		Archive(BMessage* msg) override;
	virtual	bool		Unarchive(const BMessage& msg) override;

	// The preferences window's thread writes these while other threads
	// read them; each is a value of its own, so atomics make every read
	// and write whole without a lock to forget. They read and assign like
	// plain members.
	std::atomic<bool>	fAutoFill;
	std::atomic<TLang>	fLang;
};

#endif	// T_PREF_H
